/*
 * Holds only an empty placeholder test that checks nothing.
 */
#include "internal/platform/extract/extract.h"

#include <gtest/gtest.h>

namespace korvane::extract {
namespace {
TEST(OcrTest, Placeholder) {}
}  // namespace
}  // namespace korvane::extract
