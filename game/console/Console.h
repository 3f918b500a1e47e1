#pragma once

// The debug console. Not built yet: nothing is shown or kept.
class Console
{
public:
    // The banner and the saved command history.
    void Init() {}
};
