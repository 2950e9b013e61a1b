#pragma once
#include <string>
#include <string_view>
#include <vector>

// The manifest an asset's archive carries: the names of the files it unpacks, comma-separated.
namespace CMN::AssetManager {

// "pack.zip" has "pack.manifest".
std::string manifestNameOf(const std::string& archiveName);

// The non-empty names, line breaks removed.
std::vector<std::string> parseManifest(std::string_view text);

// Whether a manifest's name may be deleted from the folder: a plain file (never a link or a folder)
// at a relative path that stays inside it.
bool isDeletableName(const std::string& folder, const std::string& name);

}  // namespace CMN::AssetManager
