// The running scene controller as the actors reach it: through the data singleton, where the scene
// registers itself when it starts.
#pragma once

class 游戏场景;

// None before the scene started or once the application is quitting.
游戏场景* 当前场景();
