#!/usr/bin/env python3
"""Sorts the heap a profile held at its peak into what it is for.

Usage: heaptrack_print -f PROFILE.zst --print-flamegraph STACKS.txt --flamegraph-cost-type peak
       bench/memory/heap-breakdown.py STACKS.txt
Each line of the stacks file is a call stack (outermost first, ';' between frames) and the bytes
it held at the peak. A stack goes to the first kind whose words one of its frames contains."""
import collections
import sys

KINDS = [
    ("GL textures: shared pages", ["AtlasPage::CreateTexture", "AtlasPage::Upload"]),
    ("GL textures: render surfaces", ["CreateProceduralImage", "MakeDeferredTexture"]),
    ("GL textures: own image textures", ["UploadOwnTexture"]),
    ("texel copies in memory", ["SpritesheetTexels", "DecodedImage::Allocate", "SurfacePixels", "AtlasPage::Read"]),
    ("shader programs (driver)", ["Shader::Compile", "Shader::BuildProgram"]),
    ("vertex stream buffers", ["StreamBuffer"]),
    # What the driver keeps for the draws themselves: the software renderer's tile bins and
    # shader variants, whatever memory the vertices came from.
    ("driver work inside draws", ["DrawRuns"]),
    ("window, context, framebuffers", ["CreateOpenGLWindow", "CreateRenderbuffer", "CreateFramebuffer", "glfw"]),
    ("sound device", ["Sound::Manager::OpenDevice"]),
    ("sounds and music", ["ZIRK::Sound::", "SFXManager", "MusicManager"]),
    ("archives", ["ZIRK::Filesys::Archive", "ArchivedFile", "ArchiveLzw"]),
    ("entity pools", ["EntityFactory", "EntityPool"]),
    ("rooms and entity lists", ["Room::Room", "EntityList::", "CellSpace"]),
    ("game object and entity factory", ["Game::Game", "Manager::Init() (Manager.cpp)"]),
    ("animations", ["AnmCache", "ANM2", "Animation"]),
    ("fonts", ["Font::"]),
    ("Lua", ["lua_", "luaL_", "Lua"]),
    ("content tables", ["Xml", "Config", "ItemPool", "Cutscene", "RoomConfig", "StageRoomFile"]),
]


def kind_of(frames):
    for kind, words in KINDS:
        if any(word in frame for frame in frames for word in words):
            return kind
    return "other"


def main(path):
    totals = collections.Counter()
    for line in open(path, encoding="utf-8", errors="replace"):
        stack, _, cost = line.rstrip("\n").rpartition(" ")
        if stack and cost.isdigit():
            totals[kind_of(stack.split(";"))] += int(cost)
    for kind, cost in totals.most_common():
        print(f"{cost / 1048576:8.2f} MiB  {kind}")
    print(f"{sum(totals.values()) / 1048576:8.2f} MiB  in all")


if __name__ == "__main__":
    main(sys.argv[1])
