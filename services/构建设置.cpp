// Reading and checking the build settings.
#include "services/构建设置.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/folders.h"
#include "platform/link_opener.h"
#include "platform/log.h"

namespace {

// The advertising network issues ids and keys of these lengths, lowercase letters and digits only.
constexpr std::size_t 应用ID长度 = 14;
constexpr std::size_t 应用密钥长度 = 33;
constexpr std::size_t 广告位ID长度 = 14;
constexpr float 最长加载秒数 = 60;

// A function-local static is built on first use, so it is ready whenever it is asked for. It stays
// empty until 载入 fills it.
std::optional<构建设置>& 已载入() {
    static std::optional<构建设置> 设置;
    return 设置;
}

// The ranges are spelled out instead of using isalnum, which would let capitals through and
// depends on the locale.
bool 小写字母数字(const std::string& 文本, std::size_t 长度) {
    if (文本.size() != 长度) return false;
    for (char c : 文本)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Joins problems as "a; b". The text only grows, so callers can compare its length before and
// after a read to see whether something was added.
void 记下(std::string& 问题, const std::string& 这条) { 问题 += (问题.empty() ? "" : "; ") + 这条; }

std::string 读取文本(const nlohmann::json& 根, const char* 键, std::string& 问题) {
    auto 项 = 根.find(键);
    if (项 == 根.end()) {
        记下(问题, std::string("缺少 ") + 键);
        return {};
    }
    if (!项->is_string()) {
        记下(问题, std::string(键) + " 应是文本");
        return {};
    }
    return 项->get<std::string>();
}

// Both bounds are allowed. NaN would pass the two comparisons, as each is false for it, so
// isfinite is needed. The test is made on the double, before narrowing to float.
std::optional<float> 读取数值(const nlohmann::json& 根, const char* 键, float 最小, float 最大, std::string& 问题) {
    auto 项 = 根.find(键);
    if (项 == 根.end()) {
        记下(问题, std::string("缺少 ") + 键);
        return std::nullopt;
    }
    if (!项->is_number()) {
        记下(问题, std::string(键) + " 应是数值");
        return std::nullopt;
    }
    const double 值 = 项->get<double>();
    if (!std::isfinite(值) || 值 < 最小 || 值 > 最大) {
        std::ostringstream 说明;
        说明 << 键 << " 应在 " << 最小 << " 到 " << 最大 << " 之间";
        记下(问题, 说明.str());
        return std::nullopt;
    }
    return static_cast<float>(值);
}

std::filesystem::path 设置文件() {
    const std::filesystem::path 可写副本 = engine::data_folder() / 构建设置::文件名;
    std::error_code 错误;
    // The error_code form does not throw; a check that fails counts as no copy, and the packaged
    // file is used.
    if (std::filesystem::exists(可写副本, 错误)) return 可写副本;
    return engine::asset_folder() / 构建设置::文件名;
}

}  // namespace

构建设置 构建设置::解析(std::string_view 文本, std::string& 问题) {
    构建设置 设置;
    问题.clear();
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception. The early return then leaves both features off, as the flags start false.
    const nlohmann::json 根 = nlohmann::json::parse(文本, nullptr, false);
    if (根.is_discarded() || !根.is_object()) {
        问题 = "不是一个 JSON 对象";
        return 设置;
    }
    std::string 广告问题;
    设置.广告应用ID = 读取文本(根, "广告应用ID", 广告问题);
    if (广告问题.empty() && !小写字母数字(设置.广告应用ID, 应用ID长度))
        记下(广告问题, "广告应用ID 应是 14 位小写字母或数字");
    // Marks the length before the key is read. If it is unchanged afterwards, the read itself went
    // well and the format check applies, even when the id before it was wrong. A missing key is
    // therefore reported once, not also as malformed.
    const std::size_t 前 = 广告问题.size();
    设置.广告应用密钥 = 读取文本(根, "广告应用密钥", 广告问题);
    if (广告问题.size() == 前 && !小写字母数字(设置.广告应用密钥, 应用密钥长度))
        记下(广告问题, "广告应用密钥 应是 33 位小写字母或数字");
    const std::size_t 再前 = 广告问题.size();
    设置.广告位ID = 读取文本(根, "广告位ID", 广告问题);
    if (广告问题.size() == 再前 && !小写字母数字(设置.广告位ID, 广告位ID长度))
        记下(广告问题, "广告位ID 应是 14 位小写字母或数字");
    // A bad number leaves the field's default in place, but its problem lands in the advert list
    // and so turns adverts off too.
    if (auto 值 = 读取数值(根, "本地广告填充率", 0, 1, 广告问题)) 设置.本地广告填充率 = *值;
    if (auto 值 = 读取数值(根, "本地广告加载秒数", 0, 最长加载秒数, 广告问题)) 设置.本地广告加载秒数 = *值;
    设置.广告可用 = 广告问题.empty();
    // One wrong field clears all three account texts, so a half-valid account is not passed on.
    if (!设置.广告可用) {
        设置.广告应用ID.clear();
        设置.广告应用密钥.clear();
        设置.广告位ID.clear();
    }

    std::string 链接问题;
    设置.加群链接 = 读取文本(根, "加群链接", 链接问题);
    if (链接问题.empty() && !engine::is_web_link(设置.加群链接)) 记下(链接问题, "加群链接 应是 http 或 https 链接");
    设置.加群可用 = 链接问题.empty();
    if (!设置.加群可用) 设置.加群链接.clear();

    问题 = 广告问题;
    if (!链接问题.empty()) 记下(问题, 链接问题);
    return 设置;
}

const 构建设置& 构建设置::载入() {
    const std::filesystem::path 文件 = 设置文件();
    std::ifstream 输入(文件, std::ios::binary);
    std::string 问题;
    构建设置 设置;
    if (!输入) {
        问题 = "无法读取";
    } else {
        std::ostringstream 内容;
        内容 << 输入.rdbuf();
        设置 = 解析(内容.str(), 问题);
    }
    // A problem means at least one flag is false, which is why the last branch can only mean the
    // link. An unreadable file leaves the defaults, so both features are named.
    if (!问题.empty()) {
        std::string 后果 = !设置.广告可用 && !设置.加群可用 ? "广告和一键加群已停用"
                           : !设置.广告可用                 ? "广告已停用"
                                                            : "一键加群已停用";
        engine::log_error("构建设置 " + 文件.string() + " 有误(" + 问题 + ")，" + 后果);
    }
    // A second load assigns into the same stored object, so references handed out earlier then
    // show the new values.
    已载入() = std::move(设置);
    return *已载入();
}

const 构建设置& 构建设置::当前() {
    // A failed load also fills the store, so the file is not read again on each call.
    if (!已载入()) return 载入();
    return *已载入();
}
