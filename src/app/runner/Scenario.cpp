/*
 * Reads a scenario script into checked lines and then plays them against a GameHost. Parse splits
 * a line into words, lets ParseCommand verify them and store frame counts, values and expressions
 * in the ScenarioLine, and rejects the script at its first bad line; Run relies on those checks
 * and does not repeat them, so Parse has to succeed first. Run sends frames through the host,
 * compares probes through Runner::Eval, and passes commands it does not handle itself to
 * ScenarioCommands with the Runner as their context. The first failure ends the run with its line
 * number and an Exit value.
 */
#include "app/runner/Scenario.h"
#include "app/runner/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/KeyStore.h"
#include "save/SavedKeys.h"
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>

namespace furrow {

FURROW_PROBE("frame", [] { return std::optional<ProbeValue>(static_cast<double>(Time::frameCount)); })
FURROW_PROBE("time", [] { return std::optional<ProbeValue>(static_cast<double>(Time::time)); })
FURROW_PROBE("scene", []() -> std::optional<ProbeValue> {
    Engine* e = Engine::Current();
    if (!e || !e->activeScene()) return std::nullopt;
    return ProbeValue{e->activeScene()->name};
})
// stored.KEY: 1 when the store holds the key, else 0.
FURROW_PROBE_PREFIX("stored.", [](std::string_view key) -> std::optional<ProbeValue> {
    if (!ScenarioProbes::IsKeyName(key)) return std::nullopt;
    return ProbeValue{KeyStore::HasKey(key) ? 1.0 : 0.0};
})

namespace {

// The longest run a frames, wait or until line may ask for.
constexpr long long kMaxFrames = INT32_MAX;

bool ParseInt(const std::string& s, long long& out) {
    // The whole word must be the number: 12a stops early and is refused, as is +5, which
    // from_chars does not take. On failure out may already hold a partial value.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// SplitWords keeps the quotes, so a text "5" stays distinct from the number 5.
bool IsText(const std::string& word) { return !word.empty() && word[0] == '"'; }

// The text of a word in quotes, as SplitWords took it.
std::string TextOf(const std::string& word) {
    std::string t;
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        // A backslash escapes a quote or another backslash and is otherwise kept, so "a\n" remains
        // a, backslash, n. The bound i + 2 keeps the closing quote from being read as escaped.
        if (word[i] == '\\' && i + 2 < word.size() && (word[i + 1] == '"' || word[i + 1] == '\\')) ++i;
        t += word[i];
    }
    return t;
}

// A fixed list gives the same answer in any locale and for negative char values, for which isspace
// is undefined; bytes of non-ASCII letters therefore belong to words.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words of a line: runs of non-blank characters, or texts in double
// quotes (kept with their quotes). '#' outside a text ends the line.
bool SplitWords(const std::string& raw, std::vector<std::string>& words, std::string& why) {
    size_t i = 0;
    const size_t n = raw.size();
    while (i < n && raw[i] != '#') {
        if (Blank(raw[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        if (raw[i] == '"') {
            // Steps over escaped quotes and backslashes; j ends on the closing quote, or at n when
            // there is none.
            for (j = i + 1; j < n && raw[j] != '"'; ++j)
                if (raw[j] == '\\' && j + 1 < n && (raw[j + 1] == '"' || raw[j + 1] == '\\')) ++j;
            if (j >= n) {
                why = "a text in quotes is not closed";
                return false;
            }
            ++j;
            if (j < n && !Blank(raw[j]) && raw[j] != '#') {
                why = "a text in quotes stands alone, with a blank after its closing quote";
                return false;
            }
        } else {
            for (; j < n && !Blank(raw[j]) && raw[j] != '#'; ++j)
                if (raw[j] == '"') {
                    why = "a quote inside a word (a text in quotes stands alone)";
                    return false;
                }
        }
        words.push_back(raw.substr(i, j - i));
        i = j;
    }
    return true;
}

const char* kOps[] = {"==", "!=", "<=", ">=", "<", ">"};

bool IsOp(const std::string& s) {
    for (const char* o : kOps)
        if (s == o) return true;
    return false;
}

bool Ordering(const std::string& op) { return op != "==" && op != "!="; }

// One side of an expression. The left side is a probe; the right side a
// number, a text in quotes, or a probe: there a bare word must be a probe
// or a key the game keeps, so that a word meant as a text is not taken for
// a key nobody writes.
bool ParseOperand(const std::string& w, bool right, ScenarioOperand& o, std::string& why) {
    o.source = w;
    if (IsText(w) || ScenarioNumber::Looks(w)) {
        if (!right) {
            why = "the left side is a probe, not '" + w + "'";
            return false;
        }
        if (IsText(w)) {
            o.kind = ScenarioOperand::Text;
            o.text = TextOf(w);
            return true;
        }
        o.kind = ScenarioOperand::Number;
        if (ScenarioNumber::Parse(w, o.number)) return true;
        why = "'" + w + "' is not a finite number";
        return false;
    }
    auto kind = ScenarioProbes::Classify(w);
    // A dot or bracket marks a word as a misspelt probe; an unknown bare word on the right gets
    // the hint about quotes instead.
    const bool meantAsProbe = w.find_first_of("[.") != std::string::npos;
    if (kind == ScenarioProbes::Kind::Unknown && (!right || meantAsProbe)) {
        why = "unknown probe '" + w + "'";
        return false;
    }
    if (right && kind != ScenarioProbes::Kind::Probe && kind != ScenarioProbes::Kind::GameKey) {
        why = "'" + w + "' is not a number, a probe or a key the game keeps (a text goes in quotes: \"" + w + "\")";
        return false;
    }
    o.kind = ScenarioOperand::Probe;
    o.text = w;
    return true;
}

// Expression "A OP B" in the first three words.
bool ParseExpr(const std::vector<std::string>& a, ScenarioExpr& e, std::string& why) {
    // Extra words are the caller's concern: until passes five, and the last two are its timeout.
    if (a.size() < 3 || !IsOp(a[1])) {
        why = "expected PROBE OP VALUE with OP one of == != < <= > >=";
        return false;
    }
    e.op = a[1];
    if (!ParseOperand(a[0], false, e.lhs, why) || !ParseOperand(a[2], true, e.rhs, why)) return false;
    // Only the right side can be judged here; a left-hand probe that yields a text shows up in
    // Eval, at run time.
    if (Ordering(e.op) && e.rhs.kind == ScenarioOperand::Text) {
        why = "'" + e.op + "' compares numbers; a text compares with == or != only";
        return false;
    }
    return true;
}

// Seconds of frame time as a count of frames; false beyond the longest run.
bool SecondsToFrames(const std::string& s, float frameTime, int& frames, std::string& why) {
    double seconds = 0;
    if (!ScenarioNumber::Parse(s, seconds) || seconds < 0) {
        why = "'" + s + "' is not a number of seconds";
        return false;
    }
    // Rounds up, so 0.03 s at a frame time of 0.02 takes 2 frames. The small subtraction absorbs
    // float error: 0.02 as a float is slightly low, so 0.1 s comes to just over 5 and would
    // otherwise take 6 frames.
    double f = std::ceil(seconds / frameTime - 1e-6);
    // Tested before the cast, since converting a double beyond int's range is undefined.
    if (f > static_cast<double>(kMaxFrames)) {
        why = s + " s is more than " + std::to_string(kMaxFrames) + " frames";
        return false;
    }
    frames = f > 0 ? static_cast<int>(f) : 0;
    return true;
}

// set KEY TYPE VALUE: a key name, a type that agrees with the key the game
// keeps under that name, and a value of that type.
bool ParseSet(ScenarioLine& l, std::string& why) {
    const auto& a = l.args;
    if (a.size() < 3) {
        why = "set takes KEY int|float|string VALUE";
        return false;
    }
    if (!ScenarioProbes::IsKeyName(a[0])) {
        why = "'" + a[0] + "' is not a key name (a lower-case letter, then letters, digits, '_' or '-')";
        return false;
    }
    KeyStore::Type type = a[1] == "int"      ? KeyStore::Type::Int
                          : a[1] == "float"  ? KeyStore::Type::Float
                          : a[1] == "string" ? KeyStore::Type::String
                                             : KeyStore::Type::None;
    if (type == KeyStore::Type::None) {
        why = "set takes a type int, float or string";
        return false;
    }
    // A key the game does not list may take any of the three types; a listed one must match.
    if (const SavedKeyInfo* row = SavedKeys::Find(a[0]); row && row->type != type) {
        // Indexed by the Type value, so the order has to follow that enum.
        const char* names[] = {"", "int", "float", "string"};
        why = "the game keeps " + a[0] + " as " + names[static_cast<int>(row->type)] + ", not " + a[1];
        return false;
    }
    if (type == KeyStore::Type::String) {
        if (a.size() == 3 && IsText(a[2])) {
            l.value = TextOf(a[2]);
            return true;
        }
        // Bare words are joined by single blanks, so Old and Farm typed with several blanks
        // between them are stored as Old Farm; quotes keep the blanks.
        for (size_t i = 2; i < a.size(); ++i) {
            if (IsText(a[i])) {
                why = "a text is either bare words or one text in quotes";
                return false;
            }
            l.value += (i > 2 ? " " : "") + a[i];
        }
        return true;
    }
    if (a.size() != 3) {
        why = "set takes one number";
        return false;
    }
    l.value = a[2];
    long long n = 0;
    if (type == KeyStore::Type::Int) {
        // Parsed in the wider type first, so that 3000000000 is refused here rather than wrapped.
        if (!ParseInt(a[2], n) || n < INT32_MIN || n > INT32_MAX) {
            why = "'" + a[2] + "' is not a 32-bit integer";
            return false;
        }
        l.amount = static_cast<double>(n);
        return true;
    }
    // The limit matters because Run casts the amount to float, where a larger value would not fit.
    if (!ScenarioNumber::Parse(a[2], l.amount) || std::fabs(l.amount) > FLT_MAX) {
        why = "'" + a[2] + "' is not a finite number within the range of a float";
        return false;
    }
    return true;
}

// Checks the runner's own commands; false with the reason.
bool ParseCommand(ScenarioLine& l, float frameTime, std::string& why) {
    // Fills frames, expr, value and amount of the line as the command needs them. The runner's own
    // names are tried first, so a registered command of the same name would not be reached.
    const auto& a = l.args;
    const std::string& c = l.command;
    long long n = 0;
    if (c == "start") {
        if (a.size() > 1 || (a.size() == 1 && IsText(a[0]))) {
            why = "start takes one scene name";
            return false;
        }
    } else if (c == "frames") {
        if (a.size() != 1 || !ParseInt(a[0], n) || n < 0 || n > kMaxFrames) {
            why = "frames takes a count of 0 to " + std::to_string(kMaxFrames);
            return false;
        }
        l.frames = static_cast<int>(n);
    } else if (c == "wait") {
        if (a.size() != 1) {
            why = "wait takes seconds";
            return false;
        }
        return SecondsToFrames(a[0], frameTime, l.frames, why);
    } else if (c == "until") {
        if (a.size() != 5 || a[3] != "timeout") {
            why = "until takes PROBE OP VALUE timeout SECONDS";
            return false;
        }
        // For until, frames holds the limit: until frame >= 10 timeout 2 at a frame time of 0.5
        // allows 4 frames.
        return ParseExpr(a, l.expr, why) && SecondsToFrames(a[4], frameTime, l.frames, why);
    } else if (c == "expect") {
        if (a.size() != 3) {
            why = "expect takes PROBE OP VALUE";
            return false;
        }
        return ParseExpr(a, l.expr, why);
    } else if (c == "print") {
        if (a.empty()) {
            why = "print takes probe names";
            return false;
        }
        for (const std::string& p : a)
            if (IsText(p) || ScenarioNumber::Looks(p) || ScenarioProbes::Classify(p) == ScenarioProbes::Kind::Unknown) {
                why = "print takes probe names; '" + p + "' is not one";
                return false;
            }
    } else if (c == "set") {
        return ParseSet(l, why);
    } else if (c == "key") {
        if (a.size() != 2 || (a[0] != "down" && a[0] != "up")) {
            why = "key takes down|up KEY";
            return false;
        }
        if (Input::KeyFromName(a[1]) == Key::None) {
            why = "unknown key '" + a[1] + "'";
            return false;
        }
    } else if (!ScenarioCommands::Find(c)) {
        why = "unknown command '" + c + "'";
        return false;
    } else {
        why = ScenarioCommands::CheckWords(c, a);
        return why.empty();
    }
    return true;
}

// Commands that may stand before start: they act on or read the store, or
// set up what the first scene meets (the device, web stand-ins, settings).
bool NeedsStart(const std::string& cmd) {
    return cmd != "start" && cmd != "set" && cmd != "expect" && cmd != "print" &&
           !ScenarioCommands::MayStandBeforeStart(cmd);
}

// The context handed to scenario commands, and the helpers Run uses. It keeps references to the
// scenario's name and folder, so the Scenario must outlive it.
class Runner : public ScenarioContext {
public:
    Runner(GameHost& h, const std::string& name, const std::string& dir) : host(h), scenarioName(name), dir_(dir) {}
    GameHost& host;
    const std::string& scenarioName;
    const std::string& dir_;
    std::string folder() const override { return dir_; }

    void RunFrames(int n) override {
        // Ends early on a stop or quit; without that a long run would spin through up to
        // kMaxFrames empty Frame calls.
        for (int i = 0; i < n && !host.stopped() && !host.ended(); ++i) host.Frame();
    }
    float frameTime() const override { return host.dt(); }

    std::string Where(const ScenarioLine& l) const { return scenarioName + ":" + std::to_string(l.number); }

    // The value of one side; false when a probe has none now.
    static bool Value(const ScenarioOperand& o, ProbeValue& v) {
        if (o.kind == ScenarioOperand::Number) v = o.number;
        else if (o.kind == ScenarioOperand::Text) v = o.text;
        else return ScenarioProbes::Resolve(o.text, v) == ScenarioProbes::Status::Ok;
        return true;
    }

    // Malformed is kept apart from False so that until ends at once on a comparison that makes no
    // sense instead of waiting for its timeout.
    enum class Truth { False, True, Malformed };
    // Numbers compare as numbers; a text compares as text with == and !=
    // (a number beside it as print writes it), never with an ordering.
    static Truth Eval(const ScenarioExpr& e, std::string& detail) {
        ProbeValue a, b;
        bool ha = Value(e.lhs, a), hb = Value(e.rhs, b);
        detail = e.lhs.source + "=" + (ha ? ScenarioProbes::Format(a) : std::string("(none)"));
        if (e.rhs.kind == ScenarioOperand::Probe)
            detail += " " + e.rhs.source + "=" + (hb ? ScenarioProbes::Format(b) : std::string("(none)"));
        // A missing value makes the comparison false with every operator, != included: expect
        // fails and until goes on waiting.
        if (!ha || !hb) return Truth::False;
        const std::string& op = e.op;
        auto* na = std::get_if<double>(&a);
        auto* nb = std::get_if<double>(&b);
        if (na && nb) {
            // Exact comparison with no tolerance, so == suits counts and flags better than
            // measured values.
            double x = *na, y = *nb;
            bool r = op == "==" ? x == y : op == "!=" ? x != y : op == "<" ? x < y : op == "<=" ? x <= y
                                                                 : op == ">" ? x > y : x >= y;
            return r ? Truth::True : Truth::False;
        }
        if (Ordering(op)) {
            detail = "'" + op + "' compares numbers, and " + (na ? e.rhs.source : e.lhs.source) + " is a text: " + detail;
            return Truth::Malformed;
        }
        // At least one side is a text here; a number beside it is compared in its printed form.
        bool same = ScenarioProbes::Format(a) == ScenarioProbes::Format(b);
        // same is matched against whether == was asked, so differing texts under != give false ==
        // false, which is True.
        return same == (op == "==") ? Truth::True : Truth::False;
    }
};

std::string ExprText(const ScenarioExpr& e) { return e.lhs.source + " " + e.op + " " + e.rhs.source; }

} // namespace

bool Scenario::Parse(const std::string& text, const std::string& name, float frameTime, std::string* error) {
    name_ = name;
    // A second Parse starts afresh. After a failure the lines read before the bad one remain, so
    // the result must be checked before Run.
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool sawStart = false;
    // number and raw are captured by reference, so the message names the line being read at the
    // time; the false result lets callers return it directly.
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ":" + std::to_string(number) + ": " + why + " (\"" + raw + "\")";
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        // Drops the carriage return of files with Windows line endings, so it does not appear in
        // messages.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::vector<std::string> words;
        std::string why;
        if (!SplitWords(raw, words, why)) return fail(why);
        // Blank and comment lines yield no step but have been counted, which keeps the numbers
        // equal to the file's.
        if (words.empty()) continue;
        ScenarioLine l;
        l.number = number;
        l.command = words[0];
        l.args.assign(words.begin() + 1, words.end());
        l.text = raw;
        if (!ParseCommand(l, frameTime, why)) return fail(why);
        if (l.command == "start") {
            if (sawStart) return fail("a scenario starts once");
            sawStart = true;
        }
        if (NeedsStart(l.command) && !sawStart)
            return fail("'" + l.command + "' before start: start comes before any command that runs frames");
        lines_.push_back(std::move(l));
    }
    return true;
}

Scenario::Exit Scenario::Run(GameHost& host, std::ostream& out) {
    Runner r(host, name_, folder_);
    auto stoppedAt = [&](const ScenarioLine& l) {
        out << r.Where(l) << ": the game stopped: " << host.stopReason() << "\n";
        return Malformed;
    };
    for (const ScenarioLine& l : lines_) {
        const auto& a = l.args;
        const std::string& c = l.command;
        if (c == "start") {
            std::string scene = a.empty() ? GameHost::DefaultScene() : a[0];
            std::string error;
            if (!host.Start(scene, &error)) {
                out << r.Where(l) << ": start failed: " << error << "\n";
                // A missing scene counts as a failure, content the game cannot go on without as
                // malformed.
                return host.stopped() ? Malformed : Failed;
            }
        } else if (c == "frames" || c == "wait") {
            r.RunFrames(l.frames);
        } else if (c == "until" || c == "expect") {
            std::string detail;
            Runner::Truth v = Runner::Eval(l.expr, detail);
            // The condition has been tested before the first frame, so an until that already holds
            // takes none; expect tests once and runs no frame.
            for (int i = 0; c == "until" && v == Runner::Truth::False && i < l.frames && !host.stopped() && !host.ended();
                 ++i) {
                host.Frame();
                v = Runner::Eval(l.expr, detail);
            }
            // Comes before the verdict, so a stopped game is reported as such and not as a timeout
            // or a failed expectation.
            if (host.stopped()) return stoppedAt(l);
            if (v == Runner::Truth::Malformed) {
                out << r.Where(l) << ": " << detail << "\n";
                return Malformed;
            }
            if (v == Runner::Truth::False) {
                if (c == "until")
                    out << r.Where(l) << ": until " << ExprText(l.expr) << " timed out after " << a[4] << " s: " << detail
                        << "\n";
                else
                    out << r.Where(l) << ": expect " << ExprText(l.expr) << " failed: " << detail << "\n";
                return Failed;
            }
        } else if (c == "print") {
            std::string line;
            for (const std::string& p : a) {
                ProbeValue v;
                bool has = ScenarioProbes::Resolve(p, v) == ScenarioProbes::Status::Ok;
                line += (line.empty() ? "" : " ") + p + "=" + (has ? ScenarioProbes::Format(v) : std::string("(none)"));
            }
            out << line << "\n";
            out.flush();  // whoever reads the run as it goes sees each line when it is printed
        } else if (c == "set") {
            if (a[1] == "int") KeyStore::SetInt(a[0], static_cast<int>(l.amount));
            else if (a[1] == "float") KeyStore::SetFloat(a[0], static_cast<float>(l.amount));
            else KeyStore::SetString(a[0], l.value);
            // Inside a tick the frame-end hook commits the write; outside one, for example before
            // start, it is committed here.
            if (!host.engine().inTick()) KeyStore::Commit();
        } else if (c == "key") {
            // No frame runs here, so a down and an up on neighbouring lines have none between
            // them; a key is let go by its own up line.
            Input::SetKey(Input::KeyFromName(a[1]), a[0] == "down");
        } else {
            // Parse has found this command already, so the pointer is not null.
            const auto* h = ScenarioCommands::Find(c);
            CommandResult res = (*h)(a, r);
            if (host.stopped()) return stoppedAt(l);
            if (res.kind == CommandResult::Failed) {
                out << r.Where(l) << ": " << c << " failed: " << res.message << "\n";
                return Failed;
            }
            if (res.kind == CommandResult::Malformed) {
                out << r.Where(l) << ": " << res.message << "\n";
                return Malformed;
            }
        }
        // Covers start, frames, wait and set. A quit is different: the remaining lines still run,
        // though the host runs no more frames, so a script can examine the state afterwards.
        if (host.stopped()) return stoppedAt(l);
    }
    return Passed;
}

} // namespace furrow
