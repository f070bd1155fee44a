#pragma once
// The small values the ad networks hand around: the request a load is made with, the reward a
// finished rewarded video grants, the message of a failed load or show, and what network
// initialisation reports.
#include <string>
#include <vector>

namespace nuxa::ads {

// What to ask the network for. The game sends it empty; the local network ignores its fields.
struct AdRequest {
    std::vector<std::string> keywords;

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& AddKeyword(std::string keyword) {
        request.keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest Build() const { return request; }

private:
    AdRequest request;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

struct AdErrorEventArgs {
    std::string Message;
};

struct InitializationStatus {
    std::string appId;
    bool ready = false;
};

}  // namespace nuxa::ads
