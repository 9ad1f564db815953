#pragma once

// How long a user ID may be: the hospital's user records hold none longer, so the log-in and the approval
// prompts refuse a longer one as it is typed or pasted, whole and said, and never cut it.
namespace Tavrin_User {

inline constexpr int kUserIdLength = 20;

} // namespace Tavrin_User
