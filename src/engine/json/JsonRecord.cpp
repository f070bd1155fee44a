#include "engine/json/JsonRecord.h"

namespace nuxa::json_detail {

std::string Describe(const nlohmann::json::exception& error) {
    // nlohmann prefixes its messages with "[json.exception.type_error.302] "; keep the words.
    std::string what = error.what();
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
        what = what.substr(close + 2);
    }
    return what;
}

void Rethrow(std::string_view path, const std::exception& error) {
    std::string inner;
    if (auto* json = dynamic_cast<const nlohmann::json::exception*>(&error)) {
        inner = Describe(*json);
    } else {
        inner = error.what();
    }
    // Nested paths join as "Levels[3].Distance: ..." ("[3]" needs no dot before it).
    std::string joined(path);
    if (!inner.empty() && inner[0] != '[' && inner.find(": ") != std::string::npos &&
        inner.find(": ") < inner.find(' ')) {
        joined += "." + inner;
    } else if (!inner.empty() && inner[0] == '[') {
        joined += inner;
    } else {
        joined += ": " + inner;
    }
    throw JsonError(joined);
}

}  // namespace nuxa::json_detail

namespace nuxa::json_detail {
namespace {

// Builds the tree like nlohmann's own parser, and also knows where it is, so that an error can
// name the field and the depth can be bounded before anything recurses over the tree.
class TrackingSax : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit TrackingSax(nlohmann::json& root) : json_sax_dom_parser(root, true) {}

    bool null() { return Value() && json_sax_dom_parser::null(); }
    bool boolean(bool v) { return Value() && json_sax_dom_parser::boolean(v); }
    bool number_integer(number_integer_t v) { return Value() && json_sax_dom_parser::number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return Value() && json_sax_dom_parser::number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) {
        return Value() && json_sax_dom_parser::number_float(v, s);
    }
    bool string(string_t& v) { return Value() && json_sax_dom_parser::string(v); }
    bool binary(binary_t& v) { return Value() && json_sax_dom_parser::binary(v); }
    bool key(string_t& k) {
        frames_.back().key = k;
        return json_sax_dom_parser::key(k);
    }
    bool start_object(std::size_t n) { return Open(false) && json_sax_dom_parser::start_object(n); }
    bool start_array(std::size_t n) { return Open(true) && json_sax_dom_parser::start_array(n); }
    bool end_object() {
        frames_.pop_back();
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        frames_.pop_back();
        return json_sax_dom_parser::end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        // The value that failed was never started, so an array's count points before it.
        std::string where = Path(true);
        std::string prefix = where.empty() ? "not JSON: " : "not JSON at " + where + ": ";
        throw JsonError(prefix + Describe(error));
    }

private:
    struct Frame {
        bool array = false;
        std::size_t items = 0;  // values started so far in an array
        std::string key;        // the latest key in an object
    };

    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().items;
        return true;
    }

    bool Open(bool array) {
        Value();
        if (frames_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            throw JsonError("not JSON at " + Path(false) + ": nested deeper than " +
                            std::to_string(kMaxJsonDepth) + " levels");
        }
        frames_.push_back({array, 0, {}});
        return true;
    }

    // "Levels[3].Distance": the value being read when the parser stopped.
    std::string Path(bool pending) const {
        std::string out;
        for (const Frame& frame : frames_) {
            if (frame.array) {
                const bool next = pending && &frame == &frames_.back();
                out += "[" + std::to_string(next || frame.items == 0 ? frame.items : frame.items - 1) + "]";
            } else if (!frame.key.empty()) {
                if (!out.empty()) out += '.';
                out += frame.key;
            }
        }
        return out;
    }

    std::vector<Frame> frames_;
};

}  // namespace

nlohmann::json Parse(std::string_view text) {
    nlohmann::json root;
    TrackingSax sax(root);
    nlohmann::json::sax_parse(text, &sax);
    return root;
}

}  // namespace nuxa::json_detail
