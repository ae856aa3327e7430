#pragma once
// The texts of the two pages the settings drawer opens on the desktop build: our privacy
// policy and user agreement, short and in plain words. (On a phone the publisher's SDK shows
// its own pages.)
#include <string_view>

namespace game {

inline constexpr std::string_view kPrivacyPolicyText =
    "我们只保存玩游戏所需的数据：关卡进度、金币、皮肤和天堂地狱的建设，"
    "以及声音和振动的设置。这些数据只存在你的设备上，卸载游戏即删除。\n"
    "游戏没有账号，不收集你的姓名、电话、位置或通讯录。\n"
    "广告和统计由发行方的服务提供，它们可能读取设备型号、系统版本和广告标识，"
    "用于展示广告和统计游戏的运行情况；你可以在系统设置中重置或限制广告标识。\n"
    "未满十四岁的玩家请在监护人同意和陪同下游戏。\n"
    "本政策如有变更，会在游戏内更新此页。";

inline constexpr std::string_view kUserAgreementText =
    "欢迎来玩！开始游戏即表示你同意以下约定：\n"
    "游戏免费提供，部分奖励可通过观看广告获得；看完广告才发放奖励，中途关闭则不发放。\n"
    "游戏中的金币、皮肤和建设只用于游戏本身，不能兑换现金或转让。\n"
    "请勿修改游戏文件或使用外挂；由此造成的进度损坏无法恢复。\n"
    "游戏中的角色与故事均为虚构，如有雷同纯属巧合。\n"
    "我们会尽力保持游戏稳定，但因设备或网络问题造成的中断不在保证之内。";

// The page's title and text for a page position, or empty for any other position.
struct DesktopPage {
    std::string_view title, text;
};
constexpr DesktopPage DesktopPageFor(std::string_view position) {
    if (position == "privacy_policy") return {"隐私政策", kPrivacyPolicyText};
    if (position == "user_agreement") return {"用户协议", kUserAgreementText};
    return {};
}

}  // namespace game
