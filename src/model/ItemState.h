#pragma once
// ItemState: whether a pooled thing (a worker, a list row) is free or in use. Shared by the workers and
// the windows, so it lives below both.

#include <cstdint>

enum class ItemState : int32_t { None = 0, InUse = 1 };
