// Writes the sample models in both forms:
//   make_examples <folder>           saves <name>.gnd and <name>.json for every sample model
//   make_examples <folder> --check   then opens each file again and compares it with its model
// Exit code 0 on success, 1 when a file cannot be written, opened or does not match.

#include "examples/ExampleModels.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace
{

using Groundel::Examples::SExample;

void Print(const std::vector<std::string>& messages)
{
    for (const std::string& message : messages)
    {
        std::cerr << "  " << message << '\n';
    }
}

bool Check(const std::filesystem::path& path, SExample& example)
{
    SExample read;
    std::vector<std::string> messages;
    if (!Groundel::ModelFile::Open(path, read.Model(), messages) || !messages.empty())
    {
        std::cerr << path.string() << ": cannot be opened cleanly\n";
        Print(messages);
        return false;
    }
    const auto want = Groundel::ModelFile::ModuleTexts(example.Model());
    const auto got = Groundel::ModelFile::ModuleTexts(read.Model());
    if (want != got)
    {
        for (const auto& [module, text] : want)
        {
            const auto found = got.find(module);
            if (found == got.end() || found->second != text)
            {
                std::cerr << path.string() << ": module \"" << module << "\" differs\n";
            }
        }
        return false;
    }
    std::cout << path.string() << ": opens and matches its model\n";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--check"))
    {
        std::cerr << "usage: make_examples <folder> [--check]\n";
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    const bool check = argc == 3;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool ok = true;
    for (SExample& example : Groundel::Examples::All())
    {
        for (const char* extension : {".gnd", ".json"})
        {
            const std::filesystem::path path = folder / (example.name + extension);
            std::vector<std::string> messages;
            if (!Groundel::ModelFile::Save(path, example.Model(), messages))
            {
                std::cerr << path.string() << ": cannot be written\n";
                Print(messages);
                ok = false;
                continue;
            }
            if (check)
            {
                ok = Check(path, example) && ok;
            }
        }
    }
    return ok ? 0 : 1;
}
