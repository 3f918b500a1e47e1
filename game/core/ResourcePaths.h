#pragma once

#include <string>
#include <vector>

#include "Graphics/ImageBase.h"
#include "Graphics/ImageManager.h"
#include "Graphics/VertexAttribute.h"

// Where content files are looked up: the resources folders of the enabled mods, in the mod
// manager's order, before the game's own. The mod manager fills the list when it scans or
// reloads the mods; content loaders below the app resolve through it.
namespace ResourcePaths {

// Each folder ends with "/" and holds files under their resource paths.
void SetModResourceFolders(std::vector<std::string> folders);

// The enabled mods' "content/" folders, each ending with "/", in the mod manager's order: the
// stage rooms they add are read from them.
void SetModContentFolders(std::vector<std::string> folders);
const std::vector<std::string>& GetModContentFolders();

// Whether the file manager finds the file.
bool Exists(const std::string& path);

// The path of the first mod folder's copy of a resource the file manager finds, else the path
// unchanged.
std::string Resolve(const std::string& path);

// An image by resource path, an enabled mod's copy first; an empty handle when it cannot be loaded.
ZIRK::Graphics::ImageHandle LoadImage(const char* path,
                                      const ZIRK::Graphics::VertexAttribute* format = ZIRK::Graphics::TexturedAttributes,
                                      bool forceNew = false);

} // namespace ResourcePaths
