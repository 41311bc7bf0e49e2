#pragma once
#include <functional>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/Transform.hpp"
#include "engine/UI.hpp"

namespace game {

// The skin shop: line skin, pencil and background, with the line skin and pencil kept in the
// preference store and applied again at every load of the play scene.
class Shop : public engine::Component {
 public:
  engine::Ref<engine::GameObject> shopePanel;                 // first child: the body that slides out on closing
  std::vector<engine::Ref<engine::GameObject>> allSelection;  // pop-ups, one per tab
  std::vector<engine::Sprite> selectBtnSprite;
  std::vector<engine::Sprite> unSelectBtnSprite;
  std::vector<engine::Ref<engine::Button>> allSelectionbtn;
  engine::Sprite unSelectSubSelectionBtnSprite;
  engine::Sprite SelectSubSelectionBtnSprite;
  engine::Sprite use;
  engine::Sprite un_Use;
  std::vector<engine::Gradient> levelLineGradient;  // index 0: the default skin
  std::vector<engine::Material> lineTexture;        // parallel to levelLineGradient
  engine::Ref<engine::SpriteRenderer> pencileImg;
  std::vector<engine::Sprite> pencileSprite;  // index 0: no pencil
  std::vector<engine::Sprite> bg;
  engine::Ref<engine::Image> bgimg;
  int selectPopUp = 0;

  Shop();
  void Start() override;

  void SelectPopeBtn(int index);
  void SelectLineBtn(int index);
  void SelectPencileBtn(int index);
  void SelectBGBtn(int index);  // negative: hide the background
  void CloseShopePanel();

  void SelectedBtn(int n);
  void SelectedBtnFirstCheck(int PopUp_Index, int Btn_Num);
  void CheckStartUpShop();

  void ScaleChildrenWithDelay(int n);
  void ScaleChildWithDelay(std::vector<engine::Ref<engine::RectTransform>> children, int index);

  // The item buttons of pop-up `popUp`, in item order.
  std::vector<engine::Button*> ItemButtons(int popUp) const;

 private:
  engine::GameObject* Container(int popUp, int nesting) const;
  void MarkItem(int popUp, int n);
  void ApplyLineSkin(int index);
};

}  // namespace game
