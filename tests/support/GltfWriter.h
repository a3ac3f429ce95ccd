#pragma once
// Small glTF 2.0 files made by tests, so that no binary fixture is kept: one binary buffer that
// views and accessors are appended to, and the JSON as an object a test can bend before it is
// written out as a .gltf (external or embedded buffer) or a .glb.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class GltfWriter {
public:
    nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};
    std::vector<unsigned char> bin;

    // Appends the values' bytes, 4-byte aligned, as a new view of buffer 0; gives its index.
    template <class T>
    int View(const std::vector<T>& values, size_t stride = 0)
    {
        return RawView(values.data(), values.size() * sizeof(T), stride);
    }
    int RawView(const void* data, size_t bytes, size_t stride = 0)
    {
        bin.resize((bin.size() + 3) / 4 * 4);
        nlohmann::json view = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}};
        if (stride)
            view["byteStride"] = stride;
        const auto* p = static_cast<const unsigned char*>(data);
        bin.insert(bin.end(), p, p + bytes);
        return Append("bufferViews", view);
    }
    int Accessor(int view, int componentType, const char* type, size_t count, bool normalized = false,
                 size_t byteOffset = 0)
    {
        nlohmann::json a = {{"bufferView", view}, {"componentType", componentType}, {"type", type}, {"count", count}};
        if (normalized)
            a["normalized"] = true;
        if (byteOffset)
            a["byteOffset"] = byteOffset;
        return Append("accessors", a);
    }
    int Floats(const std::vector<float>& values, const char* type, size_t components)
    {
        return Accessor(View(values), 5126, type, values.size() / components);
    }
    int Positions(const std::vector<float>& xyz) { return Floats(xyz, "VEC3", 3); }
    // Indices of the smallest type that holds them all, or of the type asked for.
    int Indices(const std::vector<uint32_t>& indices, int componentType = 0)
    {
        uint32_t largest = 0;
        for (uint32_t i : indices)
            largest = std::max(largest, i);
        if (componentType == 0)
            componentType = largest < 256 ? 5121 : largest < 65536 ? 5123 : 5125;
        if (componentType == 5121)
            return Accessor(View(std::vector<uint8_t>(indices.begin(), indices.end())), 5121, "SCALAR", indices.size());
        if (componentType == 5123)
            return Accessor(View(std::vector<uint16_t>(indices.begin(), indices.end())), 5123, "SCALAR",
                            indices.size());
        return Accessor(View(indices), 5125, "SCALAR", indices.size());
    }
    // One node with one mesh of one primitive, in scene 0; gives the node's index.
    int Primitive(const nlohmann::json& primitive, nlohmann::json node = nlohmann::json::object())
    {
        node["mesh"] = Append("meshes", {{"primitives", {primitive}}});
        const int index = Append("nodes", node);
        if (!doc.contains("scenes"))
            doc["scenes"] = {{{"nodes", nlohmann::json::array()}}};
        doc["scenes"][0]["nodes"].push_back(index);
        return index;
    }
    int Append(const char* array, const nlohmann::json& value)
    {
        doc[array].push_back(value);
        return int(doc[array].size()) - 1;
    }

    // The JSON with buffer 0 at uri (any other buffers as the test set them).
    std::string Gltf(const std::string& uri)
    {
        nlohmann::json d = doc;
        d["buffers"][0] = {{"uri", uri}, {"byteLength", bin.size()}};
        return d.dump();
    }
    std::string Embedded() { return Gltf("data:application/octet-stream;base64," + Base64(bin)); }
    std::string Glb()
    {
        nlohmann::json d = doc;
        d["buffers"][0] = {{"byteLength", bin.size()}};
        std::string json = d.dump();
        json.resize((json.size() + 3) / 4 * 4, ' ');
        std::vector<unsigned char> data = bin;
        data.resize((data.size() + 3) / 4 * 4, 0);
        std::string out;
        auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        out = "glTF";
        u32(2);
        u32(uint32_t(12 + 8 + json.size() + 8 + data.size()));
        u32(uint32_t(json.size()));
        u32(0x4E4F534A);
        out += json;
        u32(uint32_t(data.size()));
        u32(0x004E4942);
        out.append(reinterpret_cast<const char*>(data.data()), data.size());
        return out;
    }
    std::string BinText() const { return std::string(bin.begin(), bin.end()); }

    static std::string Base64(const std::vector<unsigned char>& bytes)
    {
        static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (size_t i = 0; i < bytes.size(); i += 3) {
            const uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
            out += digits[n >> 18];
            out += digits[(n >> 12) & 63];
            out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
            out += i + 2 < bytes.size() ? digits[n & 63] : '=';
        }
        return out;
    }
};
