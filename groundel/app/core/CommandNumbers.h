#pragma once

// The given numbers are 16-bit command ids; wx ids must stay below 0x8000, so an id at or
// above it is used without its top bit. Window-free, so that the logic of a dialog can name
// the ids of its controls as its window does.

namespace Groundel::Cmd
{
constexpr int WxId(int commandId)
{
    return commandId >= 0x8000 ? commandId - 0x8000 : commandId;
}
} // namespace Groundel::Cmd
