// 事件: the process-wide publish/subscribe registry. Each name holds an immutable chain of callbacks
// that all take the same argument list (none to three arguments); adding or removing builds a new
// chain, so a chain being called is never changed underneath.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

class 事件 {
public:
    事件() = delete;

    // A subscribable callback with an identity, so that 移除 can find it again. Two callbacks are equal
    // when they are the same member function bound to the same object, or the same free function. A
    // callback made from any other callable (a lambda) has an identity of its own, shared by its copies.
    // The subscriber keeps the bound object alive while it is subscribed.
    template <class... Args>
    class 回调 {
        static_assert(sizeof...(Args) <= 3, "事件 carries at most three arguments");
        static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                      "argument types are plain value types; callbacks may take them by const reference");

    public:
        template <class T, class... P>
            requires(std::is_same_v<std::remove_cvref_t<P>, Args> && ...)
        回调(T* 对象, void (T::*操作)(P...)) : 标识_(标识::of(对象, 操作)) {
            if (对象 != nullptr && 操作 != nullptr) 调用_ = [对象, 操作](const Args&... a) { (对象->*操作)(a...); };
        }
        template <class T, class... P>
            requires(std::is_same_v<std::remove_cvref_t<P>, Args> && ...)
        回调(const T* 对象, void (T::*操作)(P...) const) : 标识_(标识::of(对象, 操作)) {
            if (对象 != nullptr && 操作 != nullptr) 调用_ = [对象, 操作](const Args&... a) { (对象->*操作)(a...); };
        }
        template <class... P>
            requires(std::is_same_v<std::remove_cvref_t<P>, Args> && ...)
        回调(void (*函数)(P...)) : 标识_(标识::of(static_cast<const void*>(nullptr), 函数)) {
            if (函数 != nullptr) 调用_ = 函数;
        }
        template <class F>
            requires(!std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, 回调> &&
                     std::is_invocable_v<F&, const Args&...>)
        explicit 回调(F 函数) : 调用_(std::move(函数)), 标识_(标识::fresh()) {}

        // A callback made from a null object or function is empty; adding or removing it does nothing.
        explicit operator bool() const { return static_cast<bool>(调用_); }
        void operator()(const Args&... 参数) const { 调用_(参数...); }
        friend bool operator==(const 回调& a, const 回调& b) { return a.标识_ == b.标识_; }

    private:
        struct 标识 {
            const void* 对象 = nullptr;
            std::type_index 种类 = typeid(void);
            std::array<unsigned char, 2 * sizeof(void*)> 操作{};
            friend bool operator==(const 标识&, const 标识&) = default;

            template <class O, class M>
            static 标识 of(O* 对象, M 操作) {
                static_assert(sizeof(M) <= sizeof(std::array<unsigned char, 2 * sizeof(void*)>));
                标识 id{static_cast<const void*>(对象), typeid(M), {}};
                std::memcpy(id.操作.data(), &操作, sizeof(M));
                return id;
            }
            static 标识 fresh() {
                static std::atomic<std::uint64_t> next{0};
                const std::uint64_t serial = ++next;
                标识 id{nullptr, typeid(回调), {}};
                std::memcpy(id.操作.data(), &serial, sizeof serial);
                return id;
            }
        };

        std::function<void(const Args&...)> 调用_;
        标识 标识_;
    };

    // Deduction from a bound member function or a free function: 事件::回调(this, &类::方法).
    template <class T, class... P>
    回调(T*, void (T::*)(P...)) -> 回调<std::remove_cvref_t<P>...>;
    template <class T, class... P>
    回调(const T*, void (T::*)(P...) const) -> 回调<std::remove_cvref_t<P>...>;
    template <class... P>
    回调(void (*)(P...)) -> 回调<std::remove_cvref_t<P>...>;

    template <class... Args>
    static void 添加(const std::string& 事件名, const 回调<Args...>& 回调方法) {
        if (!回调方法) return;
        修改链(事件名, [&](const 链指针& 旧链) -> std::optional<链指针> {
            auto 新链 = std::make_shared<链<Args...>>();
            if (旧链) {
                const auto* 同类 = dynamic_cast<const 链<Args...>*>(旧链.get());
                if (同类 == nullptr) return 类型不匹配(事件名);
                新链->回调列表 = 同类->回调列表;
            }
            新链->回调列表.push_back(回调方法);
            return 新链;
        });
    }

    // Takes away the most recently added occurrence.
    template <class... Args>
    static void 移除(const std::string& 事件名, const 回调<Args...>& 回调方法) {
        if (!回调方法) return;
        修改链(事件名, [&](const 链指针& 旧链) -> std::optional<链指针> {
            if (!旧链) return std::nullopt;
            const auto* 同类 = dynamic_cast<const 链<Args...>*>(旧链.get());
            if (同类 == nullptr) return 类型不匹配(事件名);
            const auto& 列表 = 同类->回调列表;
            for (auto i = 列表.size(); i-- > 0;) {
                if (列表[i] == 回调方法) {
                    if (列表.size() == 1) return 链指针();
                    auto 新链 = std::make_shared<链<Args...>>();
                    新链->回调列表 = 列表;
                    新链->回调列表.erase(新链->回调列表.begin() + static_cast<std::ptrdiff_t>(i));
                    return 新链;
                }
            }
            return std::nullopt;
        });
    }

    // The argument types must be the chain's exactly (pass std::string, not a literal, or name the
    // types: 触发<std::string>(名, "文本")). A callback that throws stops the trigger and the exception
    // reaches the caller.
    template <class... Args>
    static void 触发(const std::string& 事件名, const Args&... 参数) {
        using 本链 = 链<std::remove_cvref_t<Args>...>;
        const 链指针 当前 = 读取链(事件名);
        if (!当前) return;
        const auto* 同类 = dynamic_cast<const 本链*>(当前.get());
        if (同类 == nullptr) {
            类型不匹配(事件名);
            return;
        }
        for (const auto& 回调方法 : 同类->回调列表) 回调方法(参数...);
    }

    static void 清空所有事件();
    static bool 事件是否存在(const std::string& 事件名);

private:
    struct 链基类 {
        virtual ~链基类() = default;
    };
    template <class... Args>
    struct 链 : 链基类 {
        std::vector<回调<Args...>> 回调列表;
    };
    using 链指针 = std::shared_ptr<const 链基类>;
    // Under the lock: the change gets the current chain (null when the name is absent) and answers the
    // chain to store (null drops the name) or nothing to leave the table as it is.
    using 链修改 = std::function<std::optional<链指针>(const 链指针&)>;
    struct 表;  // 事件字典 and 锁对象

    static 表& 事件表();
    static void 修改链(const std::string& 事件名, const 链修改& 修改);
    static 链指针 读取链(const std::string& 事件名);
    // Writes the mismatch error; answers "leave unchanged".
    static std::optional<链指针> 类型不匹配(const std::string& 事件名);
};
