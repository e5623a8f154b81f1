// A machine in the scene: shows its record's level as an animation, tells customers and staff whether
// it is free, occupied, damaged or hacked, and is repaired or opens the upgrade panel when tapped.
#pragma once
#include <memory>
#include <string>

#include "framework/基础组件.h"

class 设备类;

class 场景设备 : public 基础组件 {
public:
    static constexpr std::string_view type_name = "场景设备";
    static constexpr int 修复奖励 = 100;

    // Fields, in this order.
    std::shared_ptr<设备类> 设备数据;
    bool 空闲 = false;
    bool 顾客已上机 = false;
    bool 损坏中 = false;
    bool 破解中 = false;

    virtual void 更新(std::shared_ptr<设备类> 设备数据);
    virtual void 更新显示贴图();
    virtual void 被损坏();
    virtual void 被破解();
    virtual void 修复();
    void 按钮点击事件(const std::string& 按钮名称) override;
    engine::scene_object* 获取对象元素(const std::string& 名称);

protected:
    // Plays a state on the animation controller of the named object (the machine's own when empty).
    void 播放动画(const std::string& 对象名字, const std::string& 状态);
    bool 已解锁() const;
};

class 场景设备_街机 : public 场景设备 {
public:
    static constexpr std::string_view type_name = "场景设备_街机";
    void 更新显示贴图() override;
};

class 场景设备_主机 : public 场景设备 {
public:
    static constexpr std::string_view type_name = "场景设备_主机";
    void 更新显示贴图() override;
};

class 场景设备_vr : public 场景设备 {
public:
    static constexpr std::string_view type_name = "场景设备_vr";
    void 更新显示贴图() override;
};
