#pragma once
// The debug log: free text, no levels, never shown to the player. Failed network and advert calls,
// dropped messages and similar events are written here. Lines go to standard error when verbose
// logging is on (--verbose or BROVANTA_VERBOSE=1) and are always kept in a short in-memory history
// that tests read.
#include <string>
#include <string_view>
#include <vector>

void DebugLog(std::string_view line);
// A problem worth one line on standard error even without verbose logging (a broken art file);
// also kept in the history.
void WarningLog(std::string_view line);
void SetVerboseLog(bool on);
std::vector<std::string> RecentDebugLog();  // oldest first, at most the last 512 lines
void ClearDebugLog();
