#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ActorSpec.h"
#include "Sheet.h"

// Every sheet and animation file the tool makes, and where they are written.
class ContentSet
{
public:
    Sheet& AddSheet(const std::string& path, int width, int height);
    void AddActor(ActorSpec actor);
    // The animation files added so far, for content derived from them.
    const std::vector<ActorSpec>& Actors() const { return m_actors; }
    // The actor written at path, null when none was added; valid until the next AddActor.
    const ActorSpec* FindActor(const std::string& path) const;

    // Paths of every file Write makes, relative to the resource root, sorted.
    std::vector<std::string> OutputPaths() const;
    // Writes everything below root; false when a sheet overflowed or a file failed.
    bool Write(const std::string& root) const;

private:
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::vector<ActorSpec> m_actors;
};
