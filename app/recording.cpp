/*
 * Writes game sessions as lines of text, reads them back, and computes a digest of the scene
 * files. Reading loads the whole file under a size limit, then a Reader walks it: a version line,
 * header lines, input lines gathered until the frame line after them, an optional quit and a
 * closing end. Writing expects its calls in the order header, one frame call per frame, end. Both
 * sides share words, number format and %XX escapes, so a change to one must be matched in the
 * other.
 */
#include "app/recording.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <system_error>

namespace hr::app {

namespace {

constexpr const char* kMagic = "haulroad-recording";

// ---- numbers in their shortest exact form

template <class T>
std::string number(T value) {
    // Without a precision, to_chars writes the fewest digits that read back to the same value, so
    // replayed numbers are exact. It adds no terminating null, hence the string is built from its
    // end pointer.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Accepts text only when the whole of it is one number: 12 passes, while 12x stops before the x
// and fails. from_chars also reads inf and nan, which the finite check turns away, so the range
// tests of callers need not consider NaN. out may already be changed when this returns false.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || ptr != end) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns %XX back into bytes, so %41 becomes 4 * 16 + 1 = 65, the letter A. A percent sign without
// two hex digits after it fails, and out then holds the part decoded so far.
bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Splits on runs of white space, so no word is ever empty and line can look at w[0][0] once it
// knows there is a word.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

const char* pointerWord(InputEvent::Type type) {
    switch (type) {
        case InputEvent::Type::PointerDown:
            return "down";
        case InputEvent::Type::PointerMove:
            return "move";
        case InputEvent::Type::PointerUp:
            return "up";
        case InputEvent::Type::KeyDown:
            return "key-down";
        case InputEvent::Type::KeyUp:
            return "key-up";
    }
    return "?";
}

/// Reads the lines of one recording, keeping the line number for every message.
class Reader {
  public:
    Reader(std::string name, Recording& out) : name_(std::move(name)), out_(out) {}

    bool read(const std::string& text, std::string& error) {
        if (text.empty()) return fail(error, name_ + ": the file is empty, not a recording");
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t newline = text.find('\n', at);
            ++lineNumber_;
            // The length is tested before the missing newline, so one endless line is reported as
            // too long, not as cut off.
            if ((newline == std::string::npos ? text.size() : newline) - at > kMaxRecordingLineBytes)
                return fail(error, where() + "the line is longer than " +
                                       std::to_string(kMaxRecordingLineBytes) +
                                       " bytes: not a recording line");
            // A last line without a newline is refused even if it looks complete, since a number
            // such as 12 could be the start of 123.
            if (newline == std::string::npos)
                return fail(error, where() + "the line is cut off: the recording is truncated");
            std::string lineText = text.substr(at, newline - at);
            at = newline + 1;
            if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();
            if (!line(lineText, error)) return false;
        }
        // The end line is what proves the file whole: a cut exactly between two lines leaves no
        // other trace.
        if (!ended_)
            return fail(error,
                        name_ + ": truncated after line " + std::to_string(lineNumber_) +
                            ": no \"end\" line (the recorded run stopped before it finished the file)");
        return true;
    }

  private:
    std::string where() const { return name_ + ":" + std::to_string(lineNumber_) + ": "; }
    static bool fail(std::string& error, std::string message) {
        error = std::move(message);
        return false;
    }
    bool bad(std::string& error, const std::string& what) { return fail(error, where() + what); }

    // Sends each line to the parser for its part of the file. Line one must be the version line,
    // so comments and blank lines are skipped only from line two on, even after end. The first
    // other line without a header word closes the header, and the four required header lines must
    // have come by then; store may be absent.
    bool line(const std::string& text, std::string& error) {
        if (lineNumber_ == 1) return magic(text, error);
        const std::vector<std::string> w = words(text);
        if (w.empty() || w[0][0] == '#') return true;
        if (ended_) return bad(error, "\"" + w[0] + "\" after the \"end\" line");
        const std::string& what = w[0];
        if (what == "game" || what == "scenes" || what == "first-scene" || what == "ads" || what == "store")
            return headerLine(w, error);
        if (!headerDone_) {
            for (const char* needed : {"game", "scenes", "first-scene", "ads"})
                if (!seen(needed))
                    return bad(error, std::string("\"") + needed + "\" is missing before \"" + what + "\"");
            headerDone_ = true;
        }
        return bodyLine(w, error);
    }

    bool magic(const std::string& text, std::string& error) {
        const std::vector<std::string> w = words(text);
        const std::string expected =
            std::string("expected \"") + kMagic + " " + std::to_string(kRecordingVersion) + "\"";
        if (w.size() != 2 || w[0] != kMagic)
            return bad(error, "not a Haul Road recording (" + expected + ")");
        int version = 0;
        if (!parseNumber(w[1], version))
            return bad(error, "the version \"" + w[1] + "\" is no number (" + expected + ")");
        if (version != kRecordingVersion)
            return bad(error, "recording format version " + w[1] + ", but this build reads version " +
                                  std::to_string(kRecordingVersion));
        return true;
    }

    bool seen(const std::string& key) const {
        return std::find(seen_.begin(), seen_.end(), key) != seen_.end();
    }

    // A header word may come only once, except store, which adds a pair per line in file order and
    // keeps repeated keys.
    bool headerLine(const std::vector<std::string>& w, std::string& error) {
        const std::string& what = w[0];
        if (headerDone_)
            return bad(error, "\"" + what + "\" after the first frame's lines; it belongs before them");
        if (what != "store" && seen(what)) return bad(error, "a second \"" + what + "\" line");
        seen_.push_back(what);
        if (what == "game" || what == "scenes" || what == "first-scene") {
            if (w.size() != 2) return bad(error, "\"" + what + "\" takes one word");
            std::string value;
            if (!unescape(w[1], value)) return bad(error, "bad %XX in \"" + w[1] + "\"");
            if (what == "game") out_.game = value;
            if (what == "scenes") out_.scenesDigest = value;
            if (what == "first-scene") out_.firstScene = value;
            return true;
        }
        if (what == "store") {
            std::string key;
            int value = 0;
            if (w.size() != 3 || !unescape(w[1], key) || !parseNumber(w[2], value))
                return bad(error, "expected \"store KEY VALUE\" with a whole number VALUE");
            out_.store.emplace_back(key, value);
            return true;
        }
        return adsLine(w, error);
    }

    bool adsLine(const std::vector<std::string>& w, std::string& error) {
        static const char* const kShape =
            "expected \"ads seed N latency SECONDS fill SHARE rewarded SECONDS reward NAME AMOUNT screen W "
            "H\"";
        const std::vector<std::string> names = {"seed", "latency", "fill", "rewarded", "reward", "screen"};
        // The keyword, four pairs, then reward and screen with three words each: 1 + 8 + 3 + 3 =
        // 15. The chain below indexes w up to 14.
        if (w.size() != 15) return bad(error, kShape);
        adsdk::NetworkSettings& s = out_.ads;
        // The mode has no word in the file, so a recording is read back with this one whatever the
        // written settings held.
        s.mode = adsdk::NetworkMode::Automatic;
        const bool ok =
            w[1] == "seed" && parseNumber(w[2], s.seed) && w[3] == "latency" &&
            parseNumber(w[4], s.loadLatencySeconds) && w[5] == "fill" && parseNumber(w[6], s.fillRate) &&
            w[7] == "rewarded" && parseNumber(w[8], s.rewardedSeconds) && w[9] == "reward" &&
            unescape(w[10], s.reward.type) && parseNumber(w[11], s.reward.amount) && w[12] == "screen" &&
            parseNumber(w[13], s.screen.width) && parseNumber(w[14], s.screen.height);
        if (!ok) return bad(error, kShape);
        if (s.loadLatencySeconds < 0 || s.fillRate < 0 || s.fillRate > 1 || s.rewardedSeconds < 0 ||
            s.screen.width < 1 || s.screen.height < 1)
            return bad(error,
                       "ad network settings out of range (latency and rewarded at least 0, fill 0..1, screen "
                       "at least 1x1)");
        return true;
    }

    // Handles the lines after the header. An input line is checked and joins pending_, where it
    // waits for the next frame line; frame, end and quit return before that step.
    bool bodyLine(const std::vector<std::string>& w, std::string& error) {
        const std::string& what = w[0];
        RecordedInput in;
        if (quit_ && what != "end")
            return bad(error, "\"" + what + "\" after the \"quit\" line, where only \"end\" may come");
        if (what == "frame") return frameLine(w, error);
        if (what == "end") {
            std::uint64_t frames = 0;
            if (w.size() != 2 || !parseNumber(w[1], frames)) return bad(error, "expected \"end FRAMES\"");
            // Catches frames lost just before the end line, which the numbering in frameLine
            // cannot notice: end 3 fails when two frames were read.
            if (frames != out_.frames.size())
                return bad(error, "\"end " + w[1] + "\", but the recording holds " +
                                      std::to_string(out_.frames.size()) + " frames");
            ended_ = true;
            return true;
        }
        if (what == "quit") {
            if (w.size() != 2 || (w[1] != "signal" && w[1] != "window"))
                return bad(error, "expected \"quit signal\" or \"quit window\"");
            // Inputs belong to the frame after them, and no frame can follow quit, so inputs
            // waiting here would have nowhere to go.
            if (!pending_.empty())
                return bad(error, "\"quit\" after input lines: it follows the last frame's line");
            out_.stop = w[1] == "signal" ? Recording::Stop::Signal : Recording::Stop::Window;
            quit_ = true;
            return true;
        }
        if (what == "down" || what == "move" || what == "up") {
            in.event.type = what == "down"   ? InputEvent::Type::PointerDown
                            : what == "move" ? InputEvent::Type::PointerMove
                                             : InputEvent::Type::PointerUp;
            if (w.size() != 4 || !parseNumber(w[1], in.event.pointer) || in.event.pointer < 0 ||
                !parseNumber(w[2], in.event.position.x) || !parseNumber(w[3], in.event.position.y))
                return bad(error,
                           "expected \"" + what + " POINTER X Y\" (POINTER a whole number, 0 or more)");
        } else if (what == "key-down" || what == "key-up") {
            in.event.type = what == "key-down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            if (w.size() != 2 || !unescape(w[1], in.event.key) || in.event.key.empty())
                return bad(error, "expected \"" + what + " NAME\"");
        } else if (what == "tilt") {
            in.kind = RecordedInput::Kind::Tilt;
            if (w.size() != 2 || !parseNumber(w[1], in.tilt) || in.tilt < -1.0f || in.tilt > 1.0f)
                return bad(error, "expected \"tilt T\" with T within -1..1");
        } else if (what == "accelerometer") {
            in.kind = RecordedInput::Kind::Accelerometer;
            if (w.size() != 2 || (w[1] != "0" && w[1] != "1"))
                return bad(error, "expected \"accelerometer 0|1\"");
            in.accelerometer = w[1] == "1";
        } else if (what == "window") {
            in.kind = RecordedInput::Kind::Window;
            if (w.size() != 5 || !parseNumber(w[1], in.width) || !parseNumber(w[2], in.height) ||
                !parseNumber(w[3], in.pixelWidth) || !parseNumber(w[4], in.pixelHeight))
                return bad(error, "expected \"window W H PIXELW PIXELH\"");
        } else if (what == "close-ad" || what == "pause") {
            in.kind = what == "pause" ? RecordedInput::Kind::Pause : RecordedInput::Kind::CloseAd;
            if (w.size() != 1) return bad(error, "\"" + what + "\" takes nothing after it");
        } else {
            return bad(error, "unknown line \"" + what + "\"");
        }
        pending_.push_back(std::move(in));
        return true;
    }

    // Completes one frame and hands it the inputs gathered since the previous frame line. Frames
    // count from 1 without gaps: with two stored, expected is 3, so a missing or repeated line is
    // caught.
    bool frameLine(const std::vector<std::string>& w, std::string& error) {
        RecordedFrame frame;
        // This name hides the number template, so the message below calls hr::app::number.
        std::uint64_t number = 0;
        if (w.size() != 4 || !parseNumber(w[1], number) || !parseNumber(w[2], frame.realSeconds) ||
            frame.realSeconds < 0 || !parseNumber(w[3], frame.fixedSteps) || frame.fixedSteps < 0)
            return bad(error,
                       "expected \"frame NUMBER SECONDS STEPS\" (SECONDS at least 0, STEPS 0 or more)");
        const std::uint64_t expected = out_.frames.size() + 1;
        if (number != expected)
            return bad(error, "frame " + w[1] + " where frame " + std::to_string(expected) + " was expected");
        // The game runs no longer frame (and a huge one would hold the replay in one frame).
        if (!(frame.realSeconds <= kLongestFrameSeconds))
            return bad(error, "frame " + w[1] + " lasts " + w[2] +
                                  " s, longer than any frame the game runs (" +
                                  hr::app::number(kLongestFrameSeconds) + " s)");
        frame.before = std::move(pending_);
        // A moved-from vector may hold anything, so it is emptied before it gathers the next
        // frame's inputs.
        pending_.clear();
        out_.frames.push_back(std::move(frame));
        return true;
    }

    std::string name_;
    Recording& out_;
    int lineNumber_ = 0;
    std::vector<std::string> seen_;
    std::vector<RecordedInput> pending_;
    bool headerDone_ = false;
    bool quit_ = false;
    bool ended_ = false;
};

}  // namespace

// Makes text safe to write as one word, the reverse of unescape. White space, control characters,
// the percent sign and bytes from 0x7F up become %XX: a space turns into %20, byte 0xE9 into %E9.
std::string escapeRecordingText(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative, which would break the range tests
        // and the table index.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || c == '%') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Leaves out untouched until the whole file is in memory, so a missing or oversized file keeps it
// as it was, while a bad line leaves it partly filled.
bool readRecording(const std::filesystem::path& path, Recording& out, std::string& error) {
    const std::string name = path.string();
    const std::string tooLarge = name + ": larger than " + std::to_string(kMaxRecordingBytes >> 20) +
                                 " MiB: too large for a recording";
    std::error_code ec;
    // file_size returns the largest possible value on an error, so ec is tested after the
    // comparison that calls it. Files without a usable size, such as pipes, go on to the read
    // loop, which applies the same limit.
    if (std::filesystem::is_regular_file(path, ec) &&
        std::filesystem::file_size(path, ec) > kMaxRecordingBytes && !ec) {
        error = tooLarge;
        return false;
    }
    // Read with plain C calls: a read error (say /proc/self/mem) is an answer, not an exception,
    // and a device that never ends (/dev/zero) stops at the limit.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"), &std::fclose);
    if (file == nullptr) {
        error = name + ": cannot read the recording";
        return false;
    }
    std::string text;
    std::vector<char> buffer(1u << 16);
    for (;;) {
        // fread returns 0 both at the end of the file and on an error; ferror tells them apart
        // after the loop.
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n == 0) break;
        if (text.size() + n > kMaxRecordingBytes) {
            error = tooLarge;
            return false;
        }
        text.append(buffer.data(), n);
    }
    if (std::ferror(file.get()) != 0) {
        error = name + ": cannot read the recording: " + std::strerror(errno);
        return false;
    }
    out = Recording{};
    return Reader(name, out).read(text, error);
}

// Hashes the .yaml files below dir into 16 hex digits. Paths count relative to dir, so moving the
// whole folder keeps the digest, while renaming a file in it feeds different bytes to the hash.
// Without such files the hash stays at its start value.
std::string scenesDigest(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".yaml") files.push_back(it->path());
    }
    // Directory order is unspecified, and the hash depends on the order of the files.
    std::sort(files.begin(), files.end());
    // FNV-1a over each file's path below `dir`, then its bytes.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= static_cast<unsigned char>(data[i]);
            hash *= 1099511628211ull;
        }
    };
    for (const auto& file : files) {
        const std::string name = std::filesystem::relative(file, dir, ec).generic_string();
        // The size plus one takes in the terminating null as a separator. Without it, name ab with
        // content c and name a with content bc would give the same hash.
        mix(name.c_str(), name.size() + 1);
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        mix(bytes.c_str(), bytes.size() + 1);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Closes a file that end did not; lacking its end line, it is reported as truncated by Reader.
RecordingWriter::~RecordingWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

// Keeps the first failure and ignores later ones. errno is read here, so callers pass the result
// of the write directly, with no other library call in between.
void RecordingWriter::check(bool written) {
    if (!written && error_.empty()) error_ = std::strerror(errno);
}

void RecordingWriter::line(const std::string& text) {
    if (file_ == nullptr) return;
    check(std::fputs(text.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF);
}

// The version line comes first because Reader expects it on line one; the note after it is skipped
// for its #. The ads words must match adsLine in order and count.
void RecordingWriter::header(const Recording& r) {
    line(std::string(kMagic) + " " + std::to_string(kRecordingVersion));
    line("# A Haul Road session: replay it with haulroad --replay FILE (README.md, \"Reporting a bug\").");
    line("game " + escapeRecordingText(r.game));
    line("scenes " + escapeRecordingText(r.scenesDigest));
    line("first-scene " + escapeRecordingText(r.firstScene));
    const adsdk::NetworkSettings& a = r.ads;
    line("ads seed " + number(a.seed) + " latency " + number(a.loadLatencySeconds) + " fill " +
         number(a.fillRate) + " rewarded " + number(a.rewardedSeconds) + " reward " +
         escapeRecordingText(a.reward.type) + " " + number(a.reward.amount) + " screen " +
         number(a.screen.width) + " " + number(a.screen.height));
    for (const auto& [key, value] : r.store) line("store " + escapeRecordingText(key) + " " + number(value));
    if (file_ != nullptr) check(std::fflush(file_) == 0);
}

void RecordingWriter::input(const RecordedInput& in) {
    switch (in.kind) {
        case RecordedInput::Kind::Event: {
            const InputEvent& e = in.event;
            const std::string word = pointerWord(e.type);
            if (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp)
                line(word + " " + escapeRecordingText(e.key));
            else
                line(word + " " + number(e.pointer) + " " + number(e.position.x) + " " +
                     number(e.position.y));
            return;
        }
        case RecordedInput::Kind::Tilt:
            line("tilt " + number(in.tilt));
            return;
        case RecordedInput::Kind::Accelerometer:
            line(std::string("accelerometer ") + (in.accelerometer ? "1" : "0"));
            return;
        case RecordedInput::Kind::Window:
            line("window " + number(in.width) + " " + number(in.height) + " " + number(in.pixelWidth) + " " +
                 number(in.pixelHeight));
            return;
        case RecordedInput::Kind::CloseAd:
            line("close-ad");
            return;
        case RecordedInput::Kind::Pause:
            line("pause");
            return;
    }
}

// Inputs go before their frame line because Reader gives waiting inputs to the next frame it
// meets. Frame numbers must run 1, 2, 3 without gaps to read back. The flush keeps finished frames
// in the file if the game crashes later.
void RecordingWriter::frame(std::uint64_t frameNumber, const RecordedFrame& f) {
    for (const RecordedInput& in : f.before) input(in);
    line("frame " + number(frameNumber) + " " + number(f.realSeconds) + " " + number(f.fixedSteps));
    if (file_ != nullptr) check(std::fflush(file_) == 0);
}

// frames must equal the number of frame lines written, or Reader rejects the file. Stop::None
// writes no quit line.
void RecordingWriter::end(std::uint64_t frames, Recording::Stop stop) {
    if (stop != Recording::Stop::None) line(stop == Recording::Stop::Signal ? "quit signal" : "quit window");
    line("end " + number(frames));
    if (file_ != nullptr) {
        check(std::fclose(file_) == 0);
        // Keeps the destructor from closing the file twice and turns later writes into no-ops.
        file_ = nullptr;
    }
}

}  // namespace hr::app
