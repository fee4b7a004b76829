#pragma once

#include <string>

namespace vcl {

// Root of the layer's objects; event handlers receive their sender as a TObject*.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// An object with a name, owned by a form and found there by that name.
class TComponent : public TObject {
 public:
  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }

 private:
  std::string name_;
};

}  // namespace vcl
