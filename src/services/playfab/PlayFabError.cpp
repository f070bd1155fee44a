/*
 * Flattens an error into one line, such as "InvalidParams (1000): Bad input; Name: too long",
 * adding one part per detail message.
 */
#include "services/playfab/PlayFabError.h"

namespace nuxa::playfab {

std::string PlayFabError::GenerateErrorReport() const {
    std::string report = ErrorName + " (" + std::to_string(ErrorCode) + "): " + ErrorMessage;
    for (const auto& [field, messages] : ErrorDetails) {
        for (const auto& message : messages) report += "; " + field + ": " + message;
    }
    return report;
}

}  // namespace nuxa::playfab
