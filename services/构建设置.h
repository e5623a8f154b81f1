// The settings of a build that are not game rules: the advertising account (application id and key,
// the rewarded-video placement), how the desktop's local advert network behaves, and the link that
// 一键加群 opens. Read from 构建设置.json, where a copy in the data folder wins over the packaged one.
#pragma once
#include <string>
#include <string_view>

struct 构建设置 {
    static constexpr const char* 文件名 = "构建设置.json";

    std::string 广告应用ID;
    std::string 广告应用密钥;
    std::string 广告位ID;
    float 本地广告填充率 = 1;
    float 本地广告加载秒数 = 2;
    std::string 加群链接;

    // False when the file is missing or broken: adverts stay off, the game goes on.
    bool 广告可用 = false;
    // False when there is no valid http(s) link.
    bool 加群可用 = false;

    // Reads and checks the file; every problem is named in one error line.
    static const 构建设置& 载入();
    // The settings read last, reading them first if nothing has yet.
    static const 构建设置& 当前();

    // The checks on a file's text; 问题 lists what is wrong, empty when nothing is.
    static 构建设置 解析(std::string_view 文本, std::string& 问题);
};
