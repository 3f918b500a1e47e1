#pragma once

class FeedbackRecord;

// The record the program installs at start for the floors below (RunHosts.cpp); the running
// game fills and drains it.
FeedbackRecord& RunningFeedback();
