#pragma once

// Stand-in for the engine's definitions of retiring code, which the core header reaches.

// A type or member its authors retire, with the engine version and what to use instead:
// "class UE_DEPRECATED(5.1, \"Use ANewDoor\") GAME_API ADoor", "UE_DEPRECATED(5.1, \"Use Width\") float OldWidth;".
#define UE_DEPRECATED(Version, Message) [[deprecated(Message)]]
#define UE_DEPRECATED_FORGAME(Version, Message) UE_DEPRECATED(Version, Message)
