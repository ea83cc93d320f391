// TGroup: a view that owns subviews. Insertion order is both the drawing order (later views lie
// on top) and the tab order. Key and command events go to pre-process views, then the current
// view, then post-process views; mouse events go to the topmost view under the pointer;
// broadcasts go to every view.
#pragma once

#include <vector>

#include <valdemo/export.h>
#include <valdemo/framework/view.h>

namespace valdemo {

enum selectMode { normalSelect, enterSelect, leaveSelect };

class VALDEMO_API TGroup : public TView {
  public:
    enum phaseType { phFocused, phPreProcess, phPostProcess };

    explicit TGroup(const TRect& bounds);
    ~TGroup() override;
    // Destroys every subview (last inserted first), then removes the group from its owner.
    void shutDown() override;

    // A null view does nothing. Inserting a selectable view makes it current. A view with
    // ofCenterX / ofCenterY is placed by centreView.
    void insert(TView* p);
    // Centres p on each axis it has ofCenterX / ofCenterY for: ((width - w) / 2,
    // (height - h) / 2). A group may place such views its own way.
    virtual void centreView(TView* p);
    void remove(TView* p);
    // Takes every subview out without destroying it.
    void removeAll();
    int indexOf(const TView* p) const;  // insertion index, -1 if not a subview
    TView* at(int index) const;
    int count() const { return static_cast<int>(subviews.size()); }
    TView* first() const { return subviews.empty() ? nullptr : subviews.front(); }
    TView* last() const { return subviews.empty() ? nullptr : subviews.back(); }
    const std::vector<TView*>& views() const { return subviews; }

    // The next selectable view after (backwards false) or before the current one in insertion
    // order, wrapping round; null if there is none other.
    TView* findNext(Boolean backwards) const;
    // Moves the focus on through focus(), so ofValidate is honoured. False when it was refused.
    Boolean focusNext(Boolean backwards);
    // Selects the next view without asking anyone: selectNext(False) goes forwards in tab order.
    void selectNext(Boolean backwards);
    void setCurrent(TView* p, selectMode mode);

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(ushort aState, Boolean enable) override;
    void endModal(ushort command) override;
    // Modal loop: getEvent / handleEvent until endModal, then valid(endState); runs on while
    // that is false. When input has ended for good it stops at once with cmCancel (cmQuit for a
    // group without owner, the application) and asks nobody.
    ushort execute() override;
    // Runs p modally: inserts it if it has no owner, makes it current, runs it, removes it again
    // and restores the previous current view. Returns the ending command (cmCancel for null).
    ushort execView(TView* p);

    // cmReleasedFocus: the current view's answer when it has ofValidate, else true. Any other
    // command: the subviews from the last inserted back to the first; the first refusal stops.
    Boolean valid(ushort command) override;
    // Data transfer walks the subviews in insertion order, each taking its dataSize() bytes.
    ushort dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    ushort getHelpCtx() override;

    TView* current = nullptr;
    phaseType phase = phFocused;
    ushort endState = 0;

  protected:
    // Draws one subview and, when it has sfShadow, its shadow.
    void drawSubView(TView* p);

  private:
    friend class TView;
    void doHandleEvent(TView* p, TEvent& event);
    std::vector<TView*> subviews;
};

}  // namespace valdemo
