#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class ContentXmlDocument;

// The fixed rules of one challenge run, as "challenges.xml" gives them. Number 0 is the
// plain run: every field at its default.
struct Challenge
{
    std::string name;
    std::set<int32_t> roomfilter;
    std::vector<int32_t> startingitems;
    std::vector<int32_t> startingtrinkets;
    int32_t startingpill = -1;
    int32_t startingcard = 0;
    int32_t endstage = 13;
    int32_t playertype = 0;
    // Achievements that must all be unlocked before the challenge is offered.
    std::vector<int32_t> achievements;
    int32_t soulhp = 0;
    int32_t blackhp = 0;
    int32_t redhp = 0;
    int32_t maxhp = 0;
    int32_t coins = 0;
    float adddamage = 0.0f;
    bool canshoot = true;
    bool altpath = false;
    int32_t difficulty = 0;
    bool altfinalboss = false;
    // The last floor's way down hands out the two key halves.
    bool vaduviruz = false;
    bool maxdamage = false;
    float minfirerate = 0.0f;
    bool minshotspeed = false;
    bool bigrange = false;
    int32_t getcurse = 0;
    int32_t cursefilter = 0;
};

// The challenge numbers the game itself defines: 0 (no challenge) to 35.
constexpr int32_t kBuiltInChallenges = 36;

// Reads a challenges document into table. Without append the table is rebuilt with the
// built-in numbers and each record replaces the one of its "id"; with append (mods) each
// record is added after the others, whatever its "id". path only names the file in messages.
void ReadChallenges(const ContentXmlDocument& document, const char* path, bool append, std::vector<Challenge>& table);
