# Writes a C++ source that carries files' bytes in the library, like a Windows resource, so a
# build tree runs without an installed data folder.
#   cmake -DOUT=<source> -DHEADER=<header> -DFUNCTION=<qualified name> -DDIR=<folder> -DPATTERN=<glob> -P EmbedFiles.cmake
# HEADER declares FUNCTION as `std::span<const unsigned char> Name(std::string_view file)`:
# the bytes of the file of that name (no folder), empty for a name it does not hold.
file(GLOB files LIST_DIRECTORIES false ${DIR}/${PATTERN})
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char file${index}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${name}\", file${index}, sizeof file${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(text "// Generated from ${DIR} by cmake/EmbedFiles.cmake: do not edit.
#include \"${HEADER}\"

#include <cstddef>

namespace
{
${arrays}
struct SEmbeddedFile
{
    std::string_view name;
    const unsigned char* data;
    std::size_t size;
};
const SEmbeddedFile kFiles[] = {
${entries}};
} // namespace

std::span<const unsigned char> ${FUNCTION}(std::string_view file)
{
    for (const SEmbeddedFile& f : kFiles)
    {
        if (f.name == file)
        {
            return {f.data, f.size};
        }
    }
    return {};
}
")
# Unchanged output keeps its time stamp, so nothing recompiles.
file(CONFIGURE OUTPUT ${OUT} CONTENT "${text}" @ONLY)
