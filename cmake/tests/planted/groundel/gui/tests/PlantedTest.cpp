// Tests may hold the output items' numbering, but name their commands.
const bool kRow = Groundel::FindOutputItem(37) == nullptr;
const int kCommand = Groundel::Cmd::WxId(31809);
