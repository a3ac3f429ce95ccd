#pragma once

// Mix-in shared by the program's own windows; it marks them and carries no state.
class WidgetCommon_cls {};
