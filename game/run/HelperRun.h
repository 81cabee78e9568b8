#pragma once

namespace Helper
{
// Gems to continue after the run's n-th death: 1 (n <= 1), 2, 4, then 8 (n >= 4).
int GetGemCost(int deaths);
} // namespace Helper
