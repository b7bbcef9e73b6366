#pragma once

#include <string>

class frmMain;

namespace request {

/** The main screen's handlers that fill the location, department and section choices and keep the requesting unit
 *  and the source location apart. Enter in the requesting-unit combo moves on through the form's key handling. */
class LocationHandlers {
public:
    explicit LocationHandlers(frmMain& form);

    /** Fills the source choice for the site and the requesting units with the user's locations (the default one
     *  chosen). */
    void ResetLocations();
    /** Refuses a source equal to the requesting unit; Cancel keeps the focus in the combo. */
    void cboLocation_Validate(bool& Cancel);
    /** Refuses a requesting unit equal to the source; otherwise sets the request type from the unit. */
    void cboTargetLocation_Validate(bool& Cancel);
    /** Site PIX: a typed requesting unit decides the source list. Site KLWE: any change locks the source. */
    void cboTargetLocation_Change();
    /** Chooses RETAIL for a requesting unit that is a warehouse or dispensing area, CONSUMPTION otherwise. */
    void SetTypeValue();
    /** The location choices are open only on a new request without lines. */
    void disableLocations();
    /** Takes the typed department's ID ("Invalid Department." when unknown) and lists its sections. */
    void cboDepartment_Validate(bool& Cancel);
    /** Takes the typed section's ID when it belongs to the chosen department ("Invalid Section." when not); the
     *  focus moves on either way. */
    void cboSection_Validate(bool& Cancel);

private:
    void loadSourcesFor(const std::string& targetLocationId);

    frmMain& m_form;
};

} // namespace request
