#pragma once
// How a board's link stands, as the test page tells a service person: whether the
// board answers, since when it has not, or why it cannot be reached at all.
#include <QTime>
#include <string>

struct BoardLink {
    enum class State {
        Waiting,       // found, no answer yet
        Answering,     // whole input reports come back
        NotAnswering,  // there, but no whole report for a while
        Unplugged,
        NoAccess,
        Busy,
        CannotOpen,
        NotTheBoard,  // its reports cannot carry the board's data: not one of the maker's boards
    };
    State state = State::Waiting;
    QTime since;         // NotAnswering: its last whole report, or the first try when none came
    std::string path;    // the board's device node, where the reason names it
    std::string detail;  // CannotOpen: the system's words
};
