// The NRBF oracle, a small Mono C# program around the real BinaryFormatter, built with mcs into
// a temporary folder the first time a test asks for it, and run there.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace nrbf_test {

class oracle {
public:
    struct outcome {
        int exit_code = -1;
        std::string out;
        std::string err;
    };

    // The built oracle, or nullptr with the reason in `why_not` (no mcs or mono, no oracle
    // source, or the build failed).
    static const oracle* get(std::string& why_not);

    // mono ORACLE.exe args…
    outcome run(const std::vector<std::string>& args) const;
    // A folder for the files a test hands to the oracle.
    const std::filesystem::path& folder() const { return folder_; }

    oracle(const oracle&) = delete;
    oracle& operator=(const oracle&) = delete;
    ~oracle();

private:
    explicit oracle(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path folder_;
};

}  // namespace nrbf_test
