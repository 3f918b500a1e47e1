#pragma once

// The debug console. Least form: nothing is shown or kept yet.
class Console
{
public:
    // The banner and the saved command history.
    void Init() {}
};
