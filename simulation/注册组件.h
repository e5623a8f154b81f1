// The one place that makes every component class of the game known by name to the object templates.
#pragma once

// Safe to call more than once.
void 注册游戏组件();
