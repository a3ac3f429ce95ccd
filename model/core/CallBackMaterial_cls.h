#pragma once
#include <cstdint>

// What a model draw calls at each material switch of its command list.
class CallBackMaterial_cls {
public:
    virtual ~CallBackMaterial_cls() = default;
    virtual void ApplyMaterial(int32_t index) = 0;
};
