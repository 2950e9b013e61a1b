/*
 * Builds a mesh attachment from its JSON. readMesh takes the uvs first, since their count fixes
 * the number of vertices that the other lists are checked against. Vertices come either as plain
 * x, y pairs or as bone weights, which readWeights takes apart. Positions and sizes are multiplied
 * by scale; uvs and weights are not. Bones must already be in the data, as weights refer to them
 * by index.
 */
#include "platform/skeleton/SkeletonJsonParts.h"

#include <nlohmann/json.hpp>

namespace platform::skeleton::json {
namespace {

std::vector<double> numbers(const Value& a, const char* key, std::string_view where) {
  const Value* list = find(a, key);
  if (!list) fail(where, std::string("the mesh has no ") + key);
  std::vector<double> out;
  for (const Value& v : asArray(*list, where)) out.push_back(numberValue(v, where));
  return out;
}

// Per vertex: the bone count, then bone index, x, y and weight for each bone.
std::vector<std::vector<MeshAttachment::Weight>> readWeights(const std::vector<double>& v,
                                                             std::size_t vertexCount,
                                                             const SkeletonData& data, double scale,
                                                             std::string_view where) {
  std::vector<std::vector<MeshAttachment::Weight>> out;
  std::size_t i = 0;
  while (i < v.size() && out.size() < vertexCount) {
    const double n = v[i++];
    // Written as !(n >= 1) so that NaN fails too; the upper bound keeps the cast below in range.
    if (!(n >= 1) || n > static_cast<double>(v.size())) fail(where, "a weighted vertex has no bones");
    const auto count = static_cast<std::size_t>(n);
    // A vertex on two bones takes 1 + 2 * 4 = 9 numbers; this check covers the reads of v[i] to
    // v[i + 3] in the loop.
    if (i + 4 * count > v.size()) fail(where, "the weighted vertices are cut short");
    auto& bones = out.emplace_back();
    for (std::size_t k = 0; k < count; ++k, i += 4) {
      const int bone = static_cast<int>(v[i]);
      if (bone < 0 || bone >= static_cast<int>(data.bones().size()))
        fail(where, "a vertex names an unknown bone");
      bones.push_back({bone, v[i + 1] * scale, v[i + 2] * scale, v[i + 3]});
    }
  }
  // Too few vertices, or numbers left over after the last one, both mean that the lists disagree.
  if (out.size() != vertexCount || i != v.size()) fail(where, "the weighted vertices do not match the uvs");
  return out;
}

}  // namespace

std::unique_ptr<MeshAttachment> readMesh(const Value& a, const std::string& name, const SkeletonData& data,
                                         double scale, const std::string& where) {
  auto mesh = std::make_unique<MeshAttachment>();
  mesh->path = text(a, "path", name, where);
  mesh->width = number(a, "width", 0, where) * scale;
  mesh->height = number(a, "height", 0, where) * scale;
  mesh->color = color(a, "color", where);
  const std::vector<double> uvs = numbers(a, "uvs", where);
  if (uvs.size() % 2 != 0 || uvs.empty()) fail(where, "the mesh's uvs are not pairs");
  for (std::size_t i = 0; i < uvs.size(); i += 2) mesh->uvs.push_back({uvs[i], uvs[i + 1]});
  for (const double t : numbers(a, "triangles", where)) {
    // Checked before the cast: with 4 uv pairs, indices 0 to 3 pass and 4 fails.
    if (t < 0 || t >= static_cast<double>(mesh->uvs.size()))
      fail(where, "a triangle names an unknown vertex");
    mesh->triangles.push_back(static_cast<int>(t));
  }
  if (mesh->triangles.size() % 3 != 0) fail(where, "the triangles are not in threes");
  const std::vector<double> vertices = numbers(a, "vertices", where);
  // Equal lengths mean plain pairs. Complete weighted data cannot be mistaken for them, as each
  // vertex takes at least 5 numbers against 2 for its uv.
  if (vertices.size() == uvs.size()) {
    for (std::size_t i = 0; i < vertices.size(); i += 2) {
      mesh->vertices.push_back({vertices[i] * scale, vertices[i + 1] * scale});
    }
  } else {
    mesh->weighted = readWeights(vertices, mesh->uvs.size(), data, scale, where);
  }
  return mesh;
}

}  // namespace platform::skeleton::json
