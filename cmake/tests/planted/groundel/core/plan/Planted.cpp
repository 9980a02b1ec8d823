// A file the layer check must refuse: a command and an output item by their numbers. The named
// constant below is allowed.
#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/OutputItems.h"

constexpr int kNamedHere = Groundel::Cmd::WxId(33046);

int Planted()
{
    const bool chart = Groundel::FindOutputItem(103) != nullptr;
    return chart ? Groundel::Cmd::WxId(31777) : kNamedHere;
}
