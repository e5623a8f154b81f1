// The one place that makes the panel component classes known by name to the scene.
#pragma once

// Hand it to the start-up (载入游戏场景). Safe to call more than once.
void 注册面板组件();
