#pragma once

// What GameUILayer asks of the score screen it holds (see ScreenMakers::Score).
class ScoreScreen
{
public:
    virtual ~ScoreScreen() = default;
    virtual void FadeIn() = 0;
};
