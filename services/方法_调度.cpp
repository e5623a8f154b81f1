// 方法's forwards into the scheduler singleton. Once the application is quitting there is none (the
// singleton says so): each forward then answers its failure value.
#include "framework/行为管理.h"
#include "services/方法.h"

std::string 方法::延时调用(std::function<void()> 方法, float 延时时间) {
    行为管理* 调度 = 行为管理::单例();
    return 调度 ? 调度->延时调用(std::move(方法), 延时时间) : "";
}

std::string 方法::开启携程(engine::routine 携程方法) {
    行为管理* 调度 = 行为管理::单例();
    return 调度 ? 调度->开启协程(std::move(携程方法)) : "";
}

std::string 方法::添加每帧调用方法(std::function<void()> 方法) {
    行为管理* 调度 = 行为管理::单例();
    return 调度 ? 调度->添加每帧调用(std::move(方法)) : "";
}

void 方法::移除每帧调用(const std::string& 方法名) {
    if (行为管理* 调度 = 行为管理::单例()) 调度->移除每帧调用(方法名);
}

void 方法::清理每帧调用() {
    if (行为管理* 调度 = 行为管理::单例()) 调度->清理每帧调用();
}

bool 方法::关闭协程(const std::string& 携程名) {
    行为管理* 调度 = 行为管理::单例();
    return 调度 && 调度->关闭协程(携程名);
}

void 方法::关闭所有协程() {
    if (行为管理* 调度 = 行为管理::单例()) 调度->关闭所有协程();
}

bool 方法::协程是否运行中(const std::string& 携程名) {
    行为管理* 调度 = 行为管理::单例();
    return 调度 && 调度->协程是否运行中(携程名);
}

std::string 方法::延时重复调用(std::function<void()> 方法, float 延时时间, float 重复间隔, int 重复次数) {
    行为管理* 调度 = 行为管理::单例();
    return 调度 ? 调度->延时重复调用(std::move(方法), 延时时间, 重复间隔, 重复次数) : "";
}
