// The end of the main menu's new-game button's properties, and a looping "NavTo" added there.
#pragma once

namespace plimova {
namespace testing {

inline constexpr char kNewGameButtonEnd[] =
    "<stringw Name=\"Text\" Value=\"%MainMenu_NewGame%\"/>\r\n\t\t\t\t</Properties>";
inline constexpr char kLoopingNavTo[] =
    "<stringw Name=\"Text\" Value=\"%MainMenu_NewGame%\"/>\r\n\t\t\t\t</Properties>\r\n"
    "<States>\r\n<State Name=\"NavTo\">\r\n<Animator Type=\"KeyFrame\">\r\n"
    "<Properties><color Name=\"TintColor\" Value=\"FFFFFFFF\"/></Properties>\r\n"
    "<KeyFrame t=\"0\" Value0=\"FFFFFFFF\"/>\r\n"
    "<KeyFrame t=\"100\" g=\"0\" Value0=\"FFFFFFFF\"/>\r\n</Animator>\r\n</State>\r\n</States>";

}  // namespace testing
}  // namespace plimova
