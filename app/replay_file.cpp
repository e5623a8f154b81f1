// The recording's text: reading a file whole and checking it, writing its header, and button paths
// as text.
#include "app/replay_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <utility>

#include "app/options.h"

namespace arcade {
namespace {

// Turns a recording's text into a checked replay_file and back into header and path text.
// read_replay pulls lines from line_reader, compares the first with the magic word and version,
// and gives the next ones to header_reader until a press, hash or end line appears. At that point
// the header must be complete and is copied into the result, because body_reader checks the run's
// length against it. The first problem stops the reading and leaves its reason in the caller's
// error string. path_text and parse_path share one escaping rule, so a change to escaped_in_path
// affects both.
constexpr std::string_view magic = "arcade-replay";
// No line of a recording comes near this; a longer one is not a recording.
constexpr std::size_t longest_line = 64 * 1024;

// Used in both directions: player_name writes these words and header_reader looks them up, so a
// new kind needs its row here. The kind nobody is spelled "none" in the file.
constexpr std::pair<replay_player_kind, std::string_view> player_names[] = {
    {replay_player_kind::greedy, "greedy"},
    {replay_player_kind::idle, "idle"},
    {replay_player_kind::nobody, "none"},
    {replay_player_kind::window, "window"},
};

std::string quoted(std::string_view text) {
    std::string q(1, '"');
    q.append(text).push_back('"');
    return q;
}

std::string_view player_name(replay_player_kind kind) {
    for (const auto& [k, name] : player_names)
        if (k == kind) return name;
    return "none";
}

bool escaped_in_path(unsigned char c) { return c <= ' ' || c == 0x7f || c == '%' || c == '/' || c == '#'; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts the text only when the number uses it up to its last character: "12" passes, while
// "12x", " 12", "+12" and empty text do not. A value too large for Number is refused through ec
// instead of wrapping round.
template <class Number>
bool parse_whole(std::string_view text, Number& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// from_chars also reads "inf" and "nan" as doubles, so a successful parse is not enough and the
// value must be finite as well. Both ends of the range are allowed.
bool parse_amount(std::string_view text, double most, double& value) {
    return parse_whole(text, value) && std::isfinite(value) && value >= 0 && value <= most;
}

// Upper-case digits are refused, so a hash value has a single spelling and can be compared as
// text.
bool is_hash(std::string_view text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The shortest text that reads back as the same number.
std::string number_text(double value) {
    // The shortest form of a double takes far fewer than 64 characters, so the fallback "0" is not
    // expected in practice.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// Reads a file line by line, refusing a line longer than any a recording writes.
class line_reader {
public:
    explicit line_reader(std::ifstream& in) : in_(in) {}
    // False at the end of the file or on a line too long (too_long() then says so).
    bool next(std::string& line) {
        line.clear();
        // The character is kept as an int so that a byte 0xFF in the file is not mistaken for the
        // end of the file.
        for (int c; (c = in_.get()) != std::char_traits<char>::eof();) {
            if (c == '\n') {
                ++number_;
                return true;
            }
            // Tested before the byte is added: a line of exactly longest_line bytes passes if a
            // newline follows, and one more byte refuses it. This bounds the memory spent on a
            // file that has no newlines. The refused line is counted too, so the error can name
            // it.
            if (line.size() == longest_line) {
                too_long_ = true;
                ++number_;
                return false;
            }
            line.push_back(static_cast<char>(c));
        }
        // A last line without a newline still counts as a line. After a final newline nothing is
        // left, so no extra empty line is reported.
        if (line.empty()) return false;
        ++number_;
        return true;
    }
    std::size_t number() const { return number_; }
    bool too_long() const { return too_long_; }

private:
    std::ifstream& in_;
    std::size_t number_ = 0;
    bool too_long_ = false;
};

// The header's lines, one key each, in any order.
class header_reader {
public:
    // False with the reason for a key it does not know, a bad value or a key given twice.
    bool take(std::string_view key, std::string_view value, std::string& error) {
        // The key is noted before its value is looked at; complete() later relies on this set,
        // since a field such as player has a default and cannot show whether its line was there.
        if (!seen_.emplace(key).second) {
            error = quoted(key) + " is given twice";
            return false;
        }
        if (key == "seed") {
            std::uint32_t seed = 0;
            if (!parse_whole(value, seed)) return bad(error, "seed", "a whole number from 0 to 4294967295");
            header.seed = seed;
        } else if (key == "seconds") {
            double seconds = 0;
            if (!parse_amount(value, longest_sim_seconds, seconds))
                return bad(error, "seconds", "a number of game seconds, at most ten game-years");
            header.seconds = seconds;
        } else if (key == "offline-hours") {
            double hours = 0;
            // The limit is the same span of game time as for seconds, turned into hours.
            if (!parse_amount(value, longest_sim_seconds / 3600, hours)) return bad(error, "offline-hours", "a number of hours, 0 or more");
            header.offline_hours = hours;
        } else if (key == "player") {
            bool known = false;
            for (const auto& [kind, name] : player_names)
                if (name == value) {
                    header.player = kind;
                    known = true;
                }
            if (!known) return bad(error, "player", "greedy, idle, none or window");
        } else if (key == "start-hash") {
            if (!is_hash(value)) return bad(error, "start-hash", "16 lower-case hex digits");
            header.start_hash = value;
        } else {
            error = "unknown line " + quoted(key);
            return false;
        }
        return true;
    }

    // What a header must hold, named when missing.
    bool complete(std::string& error) const {
        // A window's run has neither a length asked for nor, always, a seed.
        const bool headless = header.player != replay_player_kind::window;
        // The player and the start hash are required of both sorts of run, the seed and seconds of
        // headless ones alone. The first missing key in this order is the one named. Without a
        // player line the default kind counts as headless, but the missing player is reported
        // first.
        for (const char* key : {"player", "start-hash", "seed", "seconds"}) {
            const bool always = std::string_view(key) == "player" || std::string_view(key) == "start-hash";
            if ((always || headless) && !seen_.contains(key)) {
                error = "the header has no " + quoted(key) + " line";
                return false;
            }
        }
        return true;
    }

    replay_header header;

private:
    // Returns false so that take() can set the reason and leave in one statement.
    static bool bad(std::string& error, const char* key, const char* wanted) {
        error = quoted(key) + " must be " + wanted;
        return false;
    }
    // The transparent comparison lets contains() take a plain C string without building a
    // std::string.
    std::set<std::string, std::less<>> seen_;
};

// "word rest": the first word and what follows the space after it.
std::pair<std::string_view, std::string_view> first_word(std::string_view line) {
    // "press 12 a/b" gives "press" and "12 a/b"; body_reader splits the rest again into "12" and
    // "a/b". One space is dropped, so a second one stays at the front of the rest and makes the
    // number unreadable. A line without a space has an empty rest.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return {line, {}};
    return {line.substr(0, space), line.substr(space + 1)};
}

// The body's lines: presses and hashes in frame order, then the end.
class body_reader {
public:
    // Fills the caller's replay_file in place; its header must be set before the end line is
    // taken.
    explicit body_reader(replay_file& file) : file_(file) {}

    bool take(std::string_view word, std::string_view rest, std::string& error) {
        if (ended_) {
            error = "a line follows the end line";
            return false;
        }
        const auto [frame_text, value] = first_word(rest);
        std::uint64_t frame = 0;
        // Frame 0 is the state before the first step, which the header's start hash covers, so no
        // body line may name it.
        if (!parse_whole(frame_text, frame) || frame == 0) {
            error = quoted(word) + " needs a frame number from 1 (got " + quoted(frame_text) + ")";
            return false;
        }
        if (word == "press") return press(frame, value, error);
        if (word == "hash") return hash(frame, value, error);
        if (word == "end") return end(frame, value, error);
        error = "unknown line " + quoted(word);
        return false;
    }

    bool ended() const { return ended_; }

private:
    bool press(std::uint64_t frame, std::string_view text, std::string& error) {
        // Equal frames are allowed: several buttons can be pressed before one step, and their
        // order in the file is kept.
        if (!file_.presses.empty() && frame < file_.presses.back().frame) {
            error = "a press of frame " + std::to_string(frame) + " after one of frame " +
                    std::to_string(file_.presses.back().frame);
            return false;
        }
        std::optional<button_path> path = parse_path(text);
        if (!path) {
            error = quoted(text) + " is not a button path";
            return false;
        }
        file_.presses.push_back({frame, std::move(*path)});
        return true;
    }

    bool hash(std::uint64_t frame, std::string_view value, std::string& error) {
        // Stricter than for presses: an equal frame is refused too, which keeps one hash per frame
        // at most.
        if (!file_.hashes.empty() && frame <= file_.hashes.back().frame) {
            error = "a hash of frame " + std::to_string(frame) + " after one of frame " +
                    std::to_string(file_.hashes.back().frame);
            return false;
        }
        if (!is_hash(value)) {
            error = "a hash must be 16 lower-case hex digits (got " + quoted(value) + ")";
            return false;
        }
        file_.hashes.push_back({frame, std::string(value)});
        return true;
    }

    bool end(std::uint64_t frames, std::string_view value, std::string& error) {
        if (!is_hash(value)) {
            error = "the end line needs the final state hash, 16 lower-case hex digits (got " + quoted(value) + ")";
            return false;
        }
        // Both lists are in frame order, so their last entries hold the highest frames. With
        // presses up to 590 and a hash at 600, an end at 599 is refused and one at 600 accepted.
        const std::uint64_t last = std::max(file_.presses.empty() ? 0 : file_.presses.back().frame,
                                            file_.hashes.empty() ? 0 : file_.hashes.back().frame);
        if (frames < last) {
            error = "the run ends at frame " + std::to_string(frames) + ", before the lines of frame " + std::to_string(last);
            return false;
        }
        // A run may end early but not late: 1.5 seconds allow 90 frames, so an end at 90 or 40
        // passes and 91 does not. Rounding keeps a product just below a whole number from losing a
        // frame. A header without seconds sets no limit.
        if (const auto& seconds = file_.header.seconds;
            seconds && frames > static_cast<std::uint64_t>(std::llround(*seconds * replay_frames_per_second))) {
            error = "the run ends at frame " + std::to_string(frames) + ", beyond the " + number_text(*seconds) +
                    " seconds it was asked to play";
            return false;
        }
        file_.frames = frames;
        file_.end_hash = value;
        // From here on take() refuses further lines, and read_replay accepts the recording as
        // complete.
        ended_ = true;
        return true;
    }

    replay_file& file_;
    bool ended_ = false;
};

}  // namespace

std::string path_text(const button_path& path) {
    std::string text;
    for (const path_step& step : path) {
        // By position, not by the text so far: a first name may be empty.
        if (&step != &path.front()) text.push_back('/');
        // Read as unsigned char so that bytes from 0x80 up, as in UTF-8 names, do not turn
        // negative and get escaped as if they were control bytes.
        for (unsigned char c : step.name) {
            if (!escaped_in_path(c)) {
                text.push_back(static_cast<char>(c));
                continue;
            }
            // Room for '%', two hex digits and the closing zero.
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            text.append(code);
        }
        // The first of its name carries no mark. A name "Buy 1" with two earlier namesakes becomes
        // "Buy%201#2".
        if (step.ordinal > 0) text.append("#").append(std::to_string(step.ordinal));
    }
    return text;
}

std::optional<button_path> parse_path(std::string_view text) {
    if (text.empty()) return std::nullopt;
    button_path path;
    // The bound includes text.size() so that a trailing slash yields a last step with an empty
    // name: "a/" has two steps. When no slash is left, slash is text.size() and start moves past
    // it, which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t slash = std::min(text.find('/', start), text.size());
        std::string_view step_text = text.substr(start, slash - start);
        path_step step;
        // A '#' inside a name is written as %23, so the first bare one begins the ordinal. "#0" is
        // refused because path_text leaves a zero ordinal out, and in "a#2#3" the text "2#3" is
        // not a whole number.
        if (const std::size_t hash = step_text.find('#'); hash != std::string_view::npos) {
            if (!parse_whole(step_text.substr(hash + 1), step.ordinal) || step.ordinal == 0) return std::nullopt;
            step_text = step_text.substr(0, hash);
        }
        for (std::size_t i = 0; i < step_text.size(); ++i) {
            const auto c = static_cast<unsigned char>(step_text[i]);
            if (c == '%') {
                // Both digits must lie inside this step. "%2F" gives 2 * 16 + 15 = 47, the slash,
                // which becomes part of the name because the steps were split before decoding.
                if (i + 2 >= step_text.size()) return std::nullopt;
                const int high = hex_digit(step_text[i + 1]), low = hex_digit(step_text[i + 2]);
                if (high < 0 || low < 0) return std::nullopt;
                step.name.push_back(static_cast<char>(high * 16 + low));
                // Skips the two digits; the loop's own step passes the '%'.
                i += 2;
            } else if (escaped_in_path(c)) {
                return std::nullopt;
            } else {
                step.name.push_back(static_cast<char>(c));
            }
        }
        path.push_back(std::move(step));
        start = slash + 1;
    }
    return path;
}

std::optional<replay_file> read_replay(const std::filesystem::path& file, std::string& error) {
    // Binary mode keeps the platform from translating line ends or other bytes before they are
    // checked.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + file.string();
        return std::nullopt;
    }
    line_reader lines(in);
    std::string line;
    // Callers may pass error itself as the reason: the whole message is built before it is
    // assigned, so the old text is still there to be read.
    const auto fail = [&](const std::string& why) {
        error = file.string() + ": line " + std::to_string(lines.number()) + ": " + why;
        return std::nullopt;
    };
    // What is wrong with the file as a whole.
    const auto refuse = [&](const std::string& why) {
        error = file.string() + ": " + why;
        return std::nullopt;
    };
    const std::string first = std::string(magic) + " " + std::to_string(replay_version);
    // An empty file or a different first word means this is no recording at all; the right word
    // with anything but the expected version after it gets the version message below.
    if (!lines.next(line) || first_word(line).first != magic)
        return refuse("not a replay (it does not begin with \"" + first + "\")");
    if (line != first) return refuse("a replay of another version (\"" + line + "\"); this game reads \"" + first + "\"");

    replay_file recorded;
    header_reader header;
    body_reader body(recorded);
    bool in_body = false;
    while (lines.next(line)) {
        const auto [word, rest] = first_word(line);
        // The first body word closes the header for good: a header key further down goes to
        // body_reader, which refuses it.
        if (!in_body && (word == "press" || word == "hash" || word == "end")) {
            if (!header.complete(error)) return fail(error);
            recorded.header = header.header;
            in_body = true;
        }
        if (in_body) {
            if (!body.take(word, rest, error)) return fail(error);
            continue;
        }
        if (!header.take(word, rest, error)) return fail(error);
    }
    // next() returns false for a long line, a read error and the normal end alike, so these are
    // told apart before the recording is judged incomplete.
    if (lines.too_long()) return fail("the line is too long for a replay");
    if (in.bad()) return refuse("the file cannot be read to its end");
    // Reached by a file that has no body line; a gap in its header is reported ahead of the
    // missing end line.
    if (!in_body && !header.complete(error)) return refuse(error);
    if (!body.ended()) return refuse("the recording stops before its end line (the recorded run did not finish)");
    return recorded;
}

std::string header_text(const replay_header& header) {
    std::string text = std::string(magic) + " " + std::to_string(replay_version) + "\n";
    text.append("player ").append(player_name(header.player)).append("\n");
    // Optional values that are absent get no line, so reading the text back leaves them unset
    // instead of zero.
    if (header.seed) text.append("seed ").append(std::to_string(*header.seed)).append("\n");
    if (header.seconds) text.append("seconds ").append(number_text(*header.seconds)).append("\n");
    if (header.offline_hours) text.append("offline-hours ").append(number_text(*header.offline_hours)).append("\n");
    return text;
}

}  // namespace arcade
