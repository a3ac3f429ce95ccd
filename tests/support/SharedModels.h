#pragma once
// The third-party models some tests read live beside the project, never in it, so a clone
// may not have them. Those tests skip where they are absent, all with the one message the
// build gives (LUMORA_MODELS_MISSING: what is missing and how to point the suite at it), and
// the rest of the suite runs as before. Only test targets that define LUMORA_MODELS_DIR and
// LUMORA_MODELS_MISSING include this.

#include <filesystem>

#include <gtest/gtest.h>

inline bool SharedModelsPresent()
{
    std::error_code unused;
    return std::filesystem::is_directory(LUMORA_MODELS_DIR, unused);
}

// First statement of a test that reads the models.
#define SKIP_WITHOUT_SHARED_MODELS() \
    if (!SharedModelsPresent())      \
    GTEST_SKIP() << LUMORA_MODELS_MISSING
