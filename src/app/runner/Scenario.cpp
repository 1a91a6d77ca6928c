#include "app/runner/Scenario.h"
#include "app/runner/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/KeyStore.h"
#include <charconv>
#include <cmath>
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

namespace {

bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && std::isfinite(out);
}

bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

const char* kOps[] = {"==", "!=", "<=", ">=", "<", ">"};

bool IsOp(const std::string& s) {
    for (const char* o : kOps)
        if (s == o) return true;
    return false;
}

// Expression "A OP B" in args[from, to).
struct Expr {
    std::string lhs, op, rhs;
};

bool ParseExpr(const std::vector<std::string>& a, size_t from, size_t to, Expr& e) {
    if (to - from != 3 || !IsOp(a[from + 1])) return false;
    e = {a[from], a[from + 1], a[from + 2]};
    return true;
}

class Runner : public ScenarioContext {
public:
    Runner(GameHost& h, std::ostream& o, const std::string& name) : host(h), out(o), scenarioName(name) {}
    GameHost& host;
    std::ostream& out;
    const std::string& scenarioName;
    bool started = false;

    void RunFrames(int n) override {
        for (int i = 0; i < n; ++i) host.Frame();
    }
    float frameTime() const override { return host.dt(); }

    std::string Where(const ScenarioLine& l) const { return scenarioName + ":" + std::to_string(l.number); }

    // Value of an operand: a probe, a number or a bare word.
    enum class Got { Value, Unavailable, Unknown };
    Got Operand(const std::string& s, ProbeValue& v, bool allowWord) {
        double d;
        if (ParseNumber(s, d)) { v = d; return Got::Value; }
        auto st = ScenarioProbes::Resolve(s, v);
        if (st == ScenarioProbes::Status::Ok) return Got::Value;
        if (st == ScenarioProbes::Status::Unavailable) return Got::Unavailable;
        if (allowWord) { v = s; return Got::Value; }
        return Got::Unknown;
    }

    // 1 true, 0 false, -1 unknown probe (malformed).
    int Eval(const Expr& e, std::string& detail) {
        ProbeValue a, b;
        Got ga = Operand(e.lhs, a, false);
        if (ga == Got::Unknown) { detail = "unknown probe '" + e.lhs + "'"; return -1; }
        Got gb = Operand(e.rhs, b, true);
        if (gb == Got::Unknown) { detail = "unknown probe '" + e.rhs + "'"; return -1; }
        detail = e.lhs + "=" + (ga == Got::Value ? ScenarioProbes::Format(a) : std::string("(none)"));
        double dd;
        if (!ParseNumber(e.rhs, dd) && gb == Got::Value && ScenarioProbes::Resolve(e.rhs, b) == ScenarioProbes::Status::Ok)
            detail += " " + e.rhs + "=" + ScenarioProbes::Format(b);
        if (ga != Got::Value || gb != Got::Value) return 0;
        const std::string& op = e.op;
        auto* na = std::get_if<double>(&a);
        auto* nb = std::get_if<double>(&b);
        if (na && nb) {
            double x = *na, y = *nb;
            if (op == "==") return x == y;
            if (op == "!=") return x != y;
            if (op == "<") return x < y;
            if (op == "<=") return x <= y;
            if (op == ">") return x > y;
            return x >= y;
        }
        std::string x = ScenarioProbes::Format(a), y = ScenarioProbes::Format(b);
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        return x >= y;
    }
};

bool NeedsStart(const std::string& cmd) {
    return cmd != "start" && cmd != "set";
}

} // namespace

bool Scenario::Parse(const std::string& text, const std::string& name, std::string* error) {
    name_ = name;
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool sawStart = false;
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ":" + std::to_string(number) + ": " + why + " (\"" + raw + "\")";
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string body = raw.substr(0, raw.find('#'));
        std::istringstream ws(body);
        std::vector<std::string> words;
        for (std::string w; ws >> w;) words.push_back(w);
        if (words.empty()) continue;
        ScenarioLine l{number, words[0], {words.begin() + 1, words.end()}, raw};
        const auto& a = l.args;
        const std::string& c = l.command;
        double d;
        long long n;
        Expr e;
        if (c == "start") {
            if (a.size() > 1) return fail("start takes one scene name");
            if (sawStart) return fail("a scenario starts once");
            sawStart = true;
        } else if (c == "frames") {
            if (a.size() != 1 || !ParseInt(a[0], n) || n < 0) return fail("frames takes a count");
        } else if (c == "wait") {
            if (a.size() != 1 || !ParseNumber(a[0], d) || d < 0) return fail("wait takes seconds");
        } else if (c == "until") {
            if (a.size() != 5 || a[3] != "timeout" || !ParseExpr(a, 0, 3, e) || !ParseNumber(a[4], d) || d < 0)
                return fail("until takes PROBE OP VALUE timeout SECONDS");
        } else if (c == "expect") {
            if (!ParseExpr(a, 0, a.size(), e)) return fail("expect takes PROBE OP VALUE");
        } else if (c == "print") {
            if (a.empty()) return fail("print takes probe names");
        } else if (c == "set") {
            if (a.size() < 3) return fail("set takes KEY int|float|string VALUE");
            if (a[1] == "int") {
                if (a.size() != 3 || !ParseInt(a[2], n) || n < INT32_MIN || n > INT32_MAX) return fail("not a 32-bit integer");
            } else if (a[1] == "float") {
                if (a.size() != 3 || !ParseNumber(a[2], d)) return fail("not a number");
            } else if (a[1] != "string") {
                return fail("set takes a type int, float or string");
            }
        } else if (c == "key") {
            if (a.size() != 2 || (a[0] != "down" && a[0] != "up")) return fail("key takes down|up KEY");
            if (Input::KeyFromName(a[1]) == Key::None) return fail("unknown key '" + a[1] + "'");
        } else if (!ScenarioCommands::Find(c)) {
            return fail("unknown command '" + c + "'");
        }
        if (NeedsStart(c) && !sawStart) return fail("'" + c + "' before start: start comes before any command that runs frames");
        lines_.push_back(std::move(l));
    }
    return true;
}

Scenario::Exit Scenario::Run(GameHost& host, std::ostream& out) {
    Runner r(host, out, name_);
    for (const ScenarioLine& l : lines_) {
        const auto& a = l.args;
        const std::string& c = l.command;
        if (c == "start") {
            std::string scene = a.empty() ? GameHost::DefaultScene() : a[0];
            std::string error;
            if (!host.Start(scene, &error)) {
                out << r.Where(l) << ": start failed: " << error << "\n";
                return Failed;
            }
        } else if (c == "frames") {
            r.RunFrames(std::stoi(a[0]));
        } else if (c == "wait") {
            double s;
            ParseNumber(a[0], s);
            r.RunFrames(static_cast<int>(std::ceil(s / host.dt() - 1e-6)));
        } else if (c == "until") {
            Expr e;
            ParseExpr(a, 0, 3, e);
            double timeout;
            ParseNumber(a[4], timeout);
            int maxFrames = static_cast<int>(std::ceil(timeout / host.dt() - 1e-6));
            std::string detail;
            int v = r.Eval(e, detail);
            for (int i = 0; v == 0 && i < maxFrames; ++i) {
                host.Frame();
                v = r.Eval(e, detail);
            }
            if (v < 0) {
                out << r.Where(l) << ": " << detail << "\n";
                return Malformed;
            }
            if (v == 0) {
                out << r.Where(l) << ": until " << e.lhs << " " << e.op << " " << e.rhs << " timed out after "
                    << a[4] << " s: " << detail << "\n";
                return Failed;
            }
        } else if (c == "expect") {
            Expr e;
            ParseExpr(a, 0, a.size(), e);
            std::string detail;
            int v = r.Eval(e, detail);
            if (v < 0) {
                out << r.Where(l) << ": " << detail << "\n";
                return Malformed;
            }
            if (v == 0) {
                out << r.Where(l) << ": expect " << e.lhs << " " << e.op << " " << e.rhs << " failed: " << detail << "\n";
                return Failed;
            }
        } else if (c == "print") {
            std::string line;
            for (const std::string& p : a) {
                ProbeValue v;
                auto st = ScenarioProbes::Resolve(p, v);
                if (st == ScenarioProbes::Status::Unknown) {
                    out << r.Where(l) << ": unknown probe '" << p << "'\n";
                    return Malformed;
                }
                if (!line.empty()) line += " ";
                line += p + "=" + (st == ScenarioProbes::Status::Ok ? ScenarioProbes::Format(v) : std::string("(none)"));
            }
            out << line << "\n";
        } else if (c == "set") {
            if (a[1] == "int") KeyStore::SetInt(a[0], static_cast<int>(std::stoll(a[2])));
            else if (a[1] == "float") KeyStore::SetFloat(a[0], std::stof(a[2]));
            else {
                std::string v;
                for (size_t i = 2; i < a.size(); ++i) v += (i > 2 ? " " : "") + a[i];
                KeyStore::SetString(a[0], v);
            }
            if (!host.engine().inTick()) KeyStore::Commit();
        } else if (c == "key") {
            Input::SetKey(Input::KeyFromName(a[1]), a[0] == "down");
        } else {
            const auto* h = ScenarioCommands::Find(c);
            CommandResult res = (*h)(a, r);
            if (res.kind == CommandResult::Failed) {
                out << r.Where(l) << ": " << c << " failed: " << res.message << "\n";
                return Failed;
            }
            if (res.kind == CommandResult::Malformed) {
                out << r.Where(l) << ": " << res.message << "\n";
                return Malformed;
            }
        }
    }
    return Passed;
}

} // namespace furrow
