// Which installed face draws a face name of the project.
//
// Projects name the faces of the machine they were made on. Every name is
// drawn with one of the four IPA faces, chosen by what the name says of the
// face's style: Mincho for serif names, Gothic for the rest; proportional
// unless the name is one of a fixed-pitch face.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class IpaFace { Gothic, PGothic, Mincho, PMincho };

// name in UTF-32, as the code page decodes it.
IpaFace IpaFaceForName(std::u32string_view name);
// The fontconfig family name ("IPAGothic", ...).
const char* IpaFamilyName(IpaFace face);

struct FaceFile {
    std::string path;
    int index = 0;  // face index within a collection file
};

// The file of the face through fontconfig: the IPA face asked for, else IPA
// Gothic, else the best Japanese face installed; empty without any face.
std::optional<FaceFile> FindFaceFile(IpaFace face);

}  // namespace host
