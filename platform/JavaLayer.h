// Who answers the calls into the Java layer: the desktop stand-in or a real JVM through JNI.
// The bridge reaches the provider only through JavaLayer::Get().
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// One argument of a static Java call, in the order of the JNI signature.
using JavaArg = std::variant<int32_t, int64_t, bool, float, std::string, std::vector<uint8_t>>;

// What a call gave back. `called` is false when nothing was called (no provider, the class or
// method is missing, the arguments do not fit the signature) or the Java side threw; `value` is
// monostate for a void method and for a null reference.
struct JavaResult {
    bool called = false;
    std::variant<std::monostate, int32_t, int64_t, bool, float, std::string, std::vector<uint8_t>> value;

    bool isNull() const { return std::holds_alternative<std::monostate>(value); }
};

class JavaLayer {
  public:
    virtual ~JavaLayer() = default;
    // A static method of the class `cls` ("com/txlib/assist/G") by name and JNI signature.
    virtual JavaResult call(const std::string& cls, const std::string& method, const std::string& signature,
                            const std::vector<JavaArg>& args) = 0;

    // The installed provider (null until one is set). Set replaces and destroys the old one.
    static void Set(std::unique_ptr<JavaLayer> layer) { slot() = std::move(layer); }
    static JavaLayer* Get() { return slot().get(); }

  private:
    static std::unique_ptr<JavaLayer>& slot() {
        static std::unique_ptr<JavaLayer> s_layer;
        return s_layer;
    }
};
