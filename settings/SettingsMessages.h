#pragma once

// The settings dialog's own messages; it also shows the attributes file's save message.
inline constexpr const char* kFirstCharacterMustBeLetter = "First character must be an alphabet";
