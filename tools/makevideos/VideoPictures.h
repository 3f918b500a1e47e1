#pragma once

#include <cstdint>
#include <string>

#include "VideoEncoder.h"

// The solid colour of frame k of the pattern video; the steps are wide enough that
// a decoded frame is told from its neighbours at a glance.
void PatternColour(int frame, uint8_t rgb[3]);

// A video of frames solid frames in the pattern colours, with soundSeconds of a 440 Hz
// tone when the video has sound channels.
std::string EncodePatternVideo(const VideoSpec& spec, int frames, float soundSeconds);

// The bundled videos: a lantern sinking down a brick shaft, and the sun rising over
// the hills at the end of a long climb.
std::string EncodeDescentVideo();
// The shaft at any size and length, with its drone for as long as the pictures last.
std::string EncodeDescentVideo(const VideoSpec& spec, int frames);
std::string EncodeDawnVideo();
