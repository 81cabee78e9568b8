#pragma once

#include "engine/base/RefPtr.h"

#include <string>

namespace engine
{
class Node;
}

// The notice that a save is pending: a dark strip across the upper middle of whatever
// scene is running, above everything in it (clear of the HUD's corners).
class SaveNotice
{
public:
    SaveNotice();
    ~SaveNotice();
    void Show(bool shown, const std::string& text);

private:
    engine::RefPtr<engine::Node> mNode;
};
